#pragma once
// A small writer and a strict pull reader for the subset of BSON the save files use:
// documents, arrays, UTF-8 text, 32-bit and 64-bit integers, booleans and null. The reader
// walks the bytes in place, checks every length against the bytes that are really there,
// and expects each element by name and kind in order, so a damaged or foreign file is
// refused at the first element that is not what the record says, with the path to it.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Mahjong::Bson {

enum class Kind : std::uint8_t {
    Document = 0x03,
    Array = 0x04,
    Text = 0x02,
    Boolean = 0x08,
    Null = 0x0A,
    Int32 = 0x10,
    Int64 = 0x12,
};

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Writer {
public:
    Writer() { open(); }

    void Text(std::string_view name, std::string_view value) {
        header(Kind::Text, name);
        putInt32(static_cast<std::int32_t>(value.size() + 1));
        bytes_.append(value);
        bytes_ += '\0';
    }
    void Int32(std::string_view name, std::int32_t v) {
        header(Kind::Int32, name);
        putInt32(v);
    }
    void Int64(std::string_view name, std::int64_t v) {
        header(Kind::Int64, name);
        putLE(static_cast<std::uint64_t>(v), 8);
    }
    void Boolean(std::string_view name, bool v) {
        header(Kind::Boolean, name);
        bytes_ += v ? '\x01' : '\x00';
    }
    void Null(std::string_view name) { header(Kind::Null, name); }
    // How many bytes are written so far: where the next element begins.
    std::size_t Size() const { return bytes_.size(); }
    // A whole document written by another writer, as it is.
    void RawDocument(std::string_view name, std::string_view document) {
        header(Kind::Document, name);
        bytes_.append(document);
    }
    void BeginDocument(std::string_view name) {
        header(Kind::Document, name);
        open();
    }
    void BeginArray(std::string_view name) {
        header(Kind::Array, name);
        open();
    }
    // The next element's name inside an array: its position.
    std::string NextIndex() const { return std::to_string(counts_.back()); }
    void End() {
        bytes_ += '\0';
        const std::size_t start = starts_.back();
        const auto len = static_cast<std::uint32_t>(bytes_.size() - start);
        for (int i = 0; i < 4; ++i) bytes_[start + static_cast<std::size_t>(i)] = static_cast<char>(len >> (8 * i));
        starts_.pop_back();
        counts_.pop_back();
    }
    // Closes the root document and hands over the bytes.
    std::string Finish() {
        End();
        return std::move(bytes_);
    }

private:
    void open() {
        starts_.push_back(bytes_.size());
        counts_.push_back(0);
        bytes_.append(4, '\0');
    }
    void header(Kind kind, std::string_view name) {
        bytes_ += static_cast<char>(kind);
        bytes_.append(name);
        bytes_ += '\0';
        ++counts_.back();
    }
    void putInt32(std::int32_t v) { putLE(static_cast<std::uint32_t>(v), 4); }
    void putLE(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes_ += static_cast<char>(v >> (8 * i));
    }

    std::string bytes_;
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> counts_;
};

// One open document (or array) of the bytes, read element by element.
class Reader {
public:
    // The root document: it must span the bytes exactly.
    static Reader Root(std::string_view bytes, std::string_view what) {
        Reader r(bytes, 0, nullptr, what);
        if (r.end_ + 1 != bytes.size()) r.fail("trailing bytes after the document");
        return r;
    }

    bool AtEnd() const { return pos_ >= end_; }
    // The document's closing byte must come now.
    void Finish() {
        if (!AtEnd()) fail("unexpected element \"" + std::string(peekName()) + "\"");
    }
    std::string_view PeekName() { return peekName(); }
    Kind PeekKind() {
        if (pos_ >= end_) fail("truncated");
        return static_cast<Kind>(bytes_[pos_]);
    }

    std::string_view Text(std::string_view name) {
        take(Kind::Text, name);
        need(4);
        const auto n = readInt32(pos_);
        if (n < 1 || static_cast<std::size_t>(n) > end_ - pos_ - 4)
            fail("bad text length in \"" + std::string(name) + "\"");
        const std::string_view s = bytes_.substr(pos_ + 4, static_cast<std::size_t>(n) - 1);
        if (bytes_[pos_ + 4 + static_cast<std::size_t>(n) - 1] != '\0')
            fail("unterminated text in \"" + std::string(name) + "\"");
        pos_ += 4 + static_cast<std::size_t>(n);
        return s;
    }
    std::int32_t Int32(std::string_view name) {
        take(Kind::Int32, name);
        need(4);
        const std::int32_t v = readInt32(pos_);
        pos_ += 4;
        return v;
    }
    // A 64-bit integer; a 32-bit one is widened (writers store small numbers that way).
    std::int64_t Int64(std::string_view name) {
        if (!AtEnd() && static_cast<Kind>(bytes_[pos_]) == Kind::Int32 && peekName() == name) return Int32(name);
        take(Kind::Int64, name);
        need(8);
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes_[pos_ + static_cast<std::size_t>(i)]);
        pos_ += 8;
        std::int64_t out = 0;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }
    bool Boolean(std::string_view name) {
        take(Kind::Boolean, name);
        need(1);
        const auto b = static_cast<unsigned char>(bytes_[pos_++]);
        if (b > 1) fail("\"" + std::string(name) + "\" is not a proper boolean");
        return b == 1;
    }
    void Null(std::string_view name) { take(Kind::Null, name); }
    // A nested document; this reader continues after it once the nested one is finished.
    Reader Document(std::string_view name) { return nested(Kind::Document, name); }
    Reader Array(std::string_view name) { return nested(Kind::Array, name); }
    // Tolerant reading: puts the reader on the element of that name wherever it stands in
    // the document (elements of other names are stepped over, whatever their kind); false,
    // and the reader where it was, when there is none. The next read takes that element.
    bool Seek(std::string_view name) {
        std::size_t p = begin_;
        while (p < end_) {
            const auto nameEnd = bytes_.find('\0', p + 1);
            if (nameEnd == std::string_view::npos || nameEnd >= end_) fail("truncated element name");
            if (bytes_.substr(p + 1, nameEnd - p - 1) == name) {
                pos_ = p;
                return true;
            }
            p = valueEnd(static_cast<unsigned char>(bytes_[p]), nameEnd + 1);
        }
        return false;
    }
    // Where the value of the element the reader stands on begins, counted from the start
    // of the root document's bytes.
    std::size_t ValueOffset() { return pos_ + 1 + peekName().size() + 1; }
    // The document's own bytes, its length and closing byte included.
    std::string_view Raw() const { return bytes_.substr(begin_ - 4, end_ + 1 - (begin_ - 4)); }
    // In an array: the name the next element must have.
    std::string NextIndex() const { return std::to_string(index_); }

    [[noreturn]] void fail(const std::string& problem) const { throw Error(path() + ": " + problem); }
    std::string path() const {
        std::string p = parent_ ? parent_->path() + "." : std::string();
        return p + std::string(name_);
    }

private:
    Reader(std::string_view bytes, std::size_t pos, const Reader* parent, std::string_view name)
        : bytes_(bytes), parent_(parent), name_(name) {
        if (pos + 5 > bytes.size()) fail("truncated document");
        const auto len = readInt32(pos);
        if (len < 5 || static_cast<std::size_t>(len) > bytes.size() - pos) fail("bad document length");
        end_ = pos + static_cast<std::size_t>(len) - 1;  // the closing byte
        if (bytes_[end_] != '\0') fail("document not closed");
        pos_ = pos + 4;
        begin_ = pos_;
    }

    // Where the value of an element of that kind starting at `at` ends; any kind of the BSON
    // standard a later version might write, so that it can be stepped over.
    std::size_t valueEnd(unsigned char kind, std::size_t at) const {
        auto fixed = [&](std::size_t n) {
            if (n > end_ - at) fail("truncated value");
            return at + n;
        };
        auto counted = [&](std::size_t extra) {
            if (4 > end_ - at) fail("truncated value");
            const auto n = readInt32(at);
            if (n < 0 || static_cast<std::size_t>(n) + extra > end_ - at - 4) fail("bad length of a skipped value");
            return at + 4 + static_cast<std::size_t>(n) + extra;
        };
        switch (kind) {
            case 0x01: case 0x09: case 0x11: case 0x12: return fixed(8);  // double, date, timestamp, int64
            case 0x10: return fixed(4);
            case 0x08: return fixed(1);
            case 0x0A: case 0x06: case 0x7F: case 0xFF: return at;  // null, undefined, max/min key
            case 0x13: return fixed(16);                          // decimal128
            case 0x07: return fixed(12);                          // object id
            case 0x02: case 0x0D: case 0x0E: return counted(0);   // text, code, symbol
            case 0x05: return counted(1);                         // binary: subtype byte
            case 0x03: case 0x04: {                               // document, array: the length covers itself
                if (4 > end_ - at) fail("truncated value");
                const auto n = readInt32(at);
                if (n < 5 || static_cast<std::size_t>(n) > end_ - at) fail("bad length of a skipped document");
                return at + static_cast<std::size_t>(n);
            }
            default: fail("element of unknown kind " + std::to_string(kind));
        }
    }
    std::int32_t readInt32(std::size_t at) const {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes_[at + static_cast<std::size_t>(i)]);
        std::int32_t out = 0;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }
    void need(std::size_t n) const {
        if (n > end_ - pos_) fail("truncated value");
    }
    std::string_view peekName() {
        if (pos_ >= end_) fail("truncated");
        const auto nameEnd = bytes_.find('\0', pos_ + 1);
        if (nameEnd == std::string_view::npos || nameEnd >= end_) fail("truncated element name");
        return bytes_.substr(pos_ + 1, nameEnd - pos_ - 1);
    }
    void take(Kind kind, std::string_view name) {
        if (AtEnd()) fail("\"" + std::string(name) + "\" is missing");
        const std::string_view found = peekName();
        if (found != name) fail("expected \"" + std::string(name) + "\", found \"" + std::string(found) + "\"");
        if (static_cast<Kind>(bytes_[pos_]) != kind)
            fail("\"" + std::string(name) + "\" is of kind " + std::to_string(static_cast<int>(bytes_[pos_])) +
                 ", expected " + std::to_string(static_cast<int>(kind)));
        pos_ += 1 + found.size() + 1;
        ++index_;
    }
    Reader nested(Kind kind, std::string_view name) {
        take(kind, name);
        Reader child(bytes_, pos_, this, name);
        pos_ = child.end_ + 1;
        if (pos_ > end_) fail("nested document overruns \"" + std::string(name) + "\"");
        return child;
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::size_t index_ = 0;
    const Reader* parent_;
    std::string_view name_;
};

}  // namespace Mahjong::Bson
