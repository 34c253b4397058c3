#include "engine/FrameDamage.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Calls that differ between two frames beyond this: too much moves to look for what stayed.
constexpr int kMaxEdits = 400;
// More changed calls than this are covered by one rectangle around them all.
constexpr std::size_t kMaxRawRects = 96;
// At most this many rectangles are redrawn (each costs a pass over the frame's calls).
constexpr std::size_t kMaxRects = 8;
// Damage over this share of the output: the whole frame is drawn (no clip passes).
constexpr double kWholeShare = 0.6;

bool Empty(const RectI& r) { return r.w <= 0 || r.h <= 0; }

RectI Union(const RectI& a, const RectI& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long long Area(const RectI& r) { return Empty(r) ? 0 : static_cast<long long>(r.w) * r.h; }

// Marks the calls of a and b that a longest common subsequence pairs (Myers' diff); false
// when more than kMaxEdits calls differ.
bool MatchCalls(const DrawnCall* a, int n, const DrawnCall* b, int m, std::vector<char>& aKept,
                std::vector<char>& bKept) {
    const int most = std::min(n + m, kMaxEdits);
    const int offset = most + 1;
    std::vector<int> v(static_cast<std::size_t>(2 * most + 3), 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= most && found < 0; ++d) {
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                  : v[offset + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            v[offset + k] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) return false;
    int x = n, y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int>& pv = trace[static_cast<std::size_t>(d)];
        const int k = x - y;
        const int pk = (k == -d || (k != d && pv[offset + k - 1] < pv[offset + k + 1])) ? k + 1 : k - 1;
        const int px = pv[offset + pk], py = px - pk;
        while (x > px && y > py) {
            aKept[static_cast<std::size_t>(--x)] = 1;
            bKept[static_cast<std::size_t>(--y)] = 1;
        }
        x = px;
        y = py;
    }
    while (x > 0 && y > 0) {
        aKept[static_cast<std::size_t>(--x)] = 1;
        bKept[static_cast<std::size_t>(--y)] = 1;
    }
    return true;
}

// Merges overlapping rectangles until none overlaps another.
void MakeDisjoint(std::vector<RectI>& rs) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rs.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rs.size(); ++j)
                if (Intersects(rs[i], rs[j])) {
                    rs[i] = Union(rs[i], rs[j]);
                    rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
}

// Joins the two rectangles whose union adds the least area until at most kMaxRects are left.
void Reduce(std::vector<RectI>& rs) {
    MakeDisjoint(rs);
    while (rs.size() > kMaxRects) {
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < rs.size(); ++i)
            for (std::size_t j = i + 1; j < rs.size(); ++j) {
                const long long added = Area(Union(rs[i], rs[j])) - Area(rs[i]) - Area(rs[j]);
                if (best < 0 || added < best) {
                    best = added;
                    bi = i;
                    bj = j;
                }
            }
        rs[bi] = Union(rs[bi], rs[bj]);
        rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(bj));
        MakeDisjoint(rs);
    }
}
}  // namespace

void DrawnCall::Seal() {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (std::uint32_t w : key) {
        h ^= w;
        h *= 1099511628211ull;
    }
    hash = h;
}

bool Intersects(const RectI& a, const RectI& b) {
    return !Empty(a) && !Empty(b) && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

RectI Intersection(const RectI& a, const RectI& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool ContainsRect(const RectI& outer, const RectI& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

RectI DrawBounds(const Rect& dst, float degrees, Vec2 center, const RectI* clip, RectI output) {
    float x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
    int margin = 1;
    if (degrees != 0) {
        // The corners turned about the centre; the renderer's rotated picture may round a
        // pixel or two beyond them.
        const float rad = degrees * 3.14159265358979f / 180.f;
        const float c = std::cos(rad), s = std::sin(rad);
        const float ox = dst.x + center.x, oy = dst.y + center.y;
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (const Vec2 p : {Vec2{dst.x, dst.y}, Vec2{x1, dst.y}, Vec2{dst.x, y1}, Vec2{x1, y1}}) {
            const float dx = p.x - ox, dy = p.y - oy;
            const float rx = ox + dx * c - dy * s, ry = oy + dx * s + dy * c;
            minX = std::min(minX, rx);
            maxX = std::max(maxX, rx);
            minY = std::min(minY, ry);
            maxY = std::max(maxY, ry);
        }
        x0 = minX;
        y0 = minY;
        x1 = maxX;
        y1 = maxY;
        margin = 3;
    }
    if (!(x0 < x1) || !(y0 < y1) || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) ||
        !std::isfinite(y1))
        return {};
    // Far outside the output: only its part inside matters (and ints stay in range).
    const float lo = -1e6f, hi = 1e6f;
    x0 = std::clamp(x0, lo, hi);
    y0 = std::clamp(y0, lo, hi);
    x1 = std::clamp(x1, lo, hi);
    y1 = std::clamp(y1, lo, hi);
    const int ix0 = static_cast<int>(std::floor(x0)) - margin, iy0 = static_cast<int>(std::floor(y0)) - margin;
    const int ix1 = static_cast<int>(std::ceil(x1)) + margin, iy1 = static_cast<int>(std::ceil(y1)) + margin;
    RectI r = Intersection({ix0, iy0, ix1 - ix0, iy1 - iy0}, output);
    if (clip) r = Intersection(r, *clip);
    return r;
}

bool FrameDamage(const std::vector<DrawnCall>& shown, const std::vector<DrawnCall>& next, RectI output,
                 std::vector<RectI>& damage) {
    damage.clear();
    // The calls both frames begin and end with are most of them.
    const std::size_t n = shown.size(), m = next.size();
    std::size_t head = 0;
    while (head < n && head < m && shown[head] == next[head]) ++head;
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && shown[n - 1 - tail] == next[m - 1 - tail]) ++tail;
    const int a = static_cast<int>(n - head - tail), b = static_cast<int>(m - head - tail);
    if (a == 0 && b == 0) return true;
    std::vector<char> aKept(static_cast<std::size_t>(a), 0), bKept(static_cast<std::size_t>(b), 0);
    if (!MatchCalls(shown.data() + head, a, next.data() + head, b, aKept, bKept)) return false;

    std::vector<RectI> raw;
    for (int i = 0; i < a; ++i)
        if (!aKept[static_cast<std::size_t>(i)] && !Empty(shown[head + static_cast<std::size_t>(i)].bounds))
            raw.push_back(shown[head + static_cast<std::size_t>(i)].bounds);
    for (int i = 0; i < b; ++i)
        if (!bKept[static_cast<std::size_t>(i)] && !Empty(next[head + static_cast<std::size_t>(i)].bounds))
            raw.push_back(next[head + static_cast<std::size_t>(i)].bounds);
    if (raw.size() > kMaxRawRects) {
        RectI all = raw.front();
        for (const RectI& r : raw) all = Union(all, r);
        raw.assign(1, all);
    }
    damage = std::move(raw);
    Reduce(damage);
    // A call that would be drawn differently in part is drawn whole.
    for (bool grew = true; grew && !damage.empty();) {
        grew = false;
        for (const DrawnCall& c : next) {
            if (c.exactInClip || Empty(c.bounds)) continue;
            bool cut = false;
            for (const RectI& d : damage)
                if (Intersects(d, c.bounds) && !ContainsRect(d, c.bounds)) cut = true;
            if (!cut) continue;
            damage.push_back(c.bounds);
            Reduce(damage);
            grew = true;
        }
    }
    long long area = 0;
    for (const RectI& d : damage) area += Area(d);
    if (static_cast<double>(area) > kWholeShare * static_cast<double>(Area(output))) {
        damage.clear();
        return false;
    }
    return true;
}

}  // namespace engine
