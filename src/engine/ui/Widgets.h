#pragma once
// The widgets screens and popups are made of. Each is a behaviour on a node that has a
// RectTransform (added when missing) and draws or reacts inside its rectangle; they live
// under a Canvas (screen space, design pixels).
//
//   Node* ok = ui::CreateButton(panel, widgets->Get("buttonGreen"), "OK", [] { Close(); });
//   ui::RectTransform::On(ok)->SetSize({360, 130});
//   auto* bar = ui::AddImage(ui::CreateNode("Bar", hud), fillSprite);
//   bar->SetFill(ui::Image::FillMethod::Horizontal, 0.4f);
//
// Pictures drawn by widgets are one texture pixel per design pixel (SetNativeSize gives
// the sprite's own size); nine-slice borders keep their pixel size.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// ---- helpers

// A node with a RectTransform, as the last child of parent.
Node* CreateNode(std::string name, Node* parent);
// The point of a screen point in the space a node's collider is tested in (canvas units
// under a canvas, world units through the main camera otherwise).
Vec2 ScreenToSpace(const Node* node, Vec2 screenPoint);
// Whether a screen point lies on the node's rectangle and inside every clipping mask above it.
bool ScreenPointOnNode(const Node* node, Vec2 screenPoint);
// False under a CanvasGroup that is not interactable.
bool GroupsAllowInteraction(const Node* node);

// ---- Image

class Image : public Drawable {
public:
    enum class Type { Simple, Sliced };
    enum class FillMethod { None, Horizontal, Vertical, Radial };

    Image() = default;
    explicit Image(SpritePtr sprite) : sprite_(std::move(sprite)) {}

    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
    Color color{};
    void SetType(Type t) { type_ = t; }
    Type GetType() const { return type_; }
    // Fill from 0 to 1. Horizontal fills from the left (fromEnd: the right), vertical from
    // the bottom (fromEnd: the top), radial clockwise from twelve o'clock (fromEnd:
    // anticlockwise). A sliced picture filled horizontally or vertically is drawn shorter
    // with its ends kept (bars).
    void SetFill(FillMethod m, float amount, bool fromEnd = false);
    void SetFillAmount(float amount);
    float FillAmount() const { return fill_; }
    FillMethod GetFillMethod() const { return method_; }
    // Keep the sprite's shape inside the rectangle (letterboxed).
    bool preserveAspect = false;
    // Resizes the rectangle to the sprite's pixel size.
    void SetNativeSize();
    void SetGreyscale(bool on) { grey_ = on; }
    bool Greyscale() const { return grey_; }
    // Without a sprite the image is a solid rectangle of its colour.

    void Awake() override;
    void Draw(DrawContext& ctx, const Affine& world, Color tint) const override;

    // A tween of the fill amount (countdowns, bars).
    TweenPtr FillTo(float amount, float duration);

private:
    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod method_ = FillMethod::None;
    float fill_ = 1;
    bool from_end_ = false;
    bool grey_ = false;
    // The radial fill's masked copy, remade when the amount changes by a step.
    mutable std::shared_ptr<Texture> radial_;
    mutable int radial_step_ = -1;
    mutable const Sprite* radial_sprite_ = nullptr;
    mutable bool radial_grey_ = false;
};

// A grey copy of a texture (made once, shared while the original lives); the texture
// itself when the renderer cannot read it.
std::shared_ptr<Texture> GreyTexture(const std::shared_ptr<Texture>& texture);
// A sprite cut from the grey copy of its texture.
SpritePtr GreySprite(const SpritePtr& sprite);

// ---- Text

// Text in a rectangle: a TTF font at a size (the line height in design pixels), colour,
// horizontal and vertical alignment, wrapping at the rectangle's width, an outline or a
// shadow, line breaks at "\n", and inline pictures written as <sprite name="GoldSprite">
// (from the text's sprite atlas, "UI/Icons" unless set; <sprite atlas="UI/Widgets"
// name="btnAdd"> picks another) drawn a line high.
class Text : public Drawable {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    Text() = default;
    Text(std::string text, float size) : text_(std::move(text)), size_(size) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    void SetFont(std::string path) { font_ = std::move(path); }
    const std::string& FontPath() const { return font_; }
    void SetSize(float s) { size_ = s; }
    float Size() const { return size_; }
    Color color{};
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = true;
    // Outline of that many design pixels (0: none), drawn behind the glyphs.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    // A drop shadow at an offset in design pixels (0, 0: none).
    Vec2 shadowOffset{0, 0};
    Color shadowColor{0, 0, 0, 0.5f};
    void SetSpriteAtlas(std::string path) { atlas_ = std::move(path); }
    void SetGreyscale(bool on) { grey_ = on; }

    // The size the text takes at its size and the rectangle's wrap width, in design pixels
    // (measured at one pixel per unit).
    Vec2 PreferredSize() const;

    void Awake() override;
    void Draw(DrawContext& ctx, const Affine& world, Color tint) const override;

private:
    struct Piece {
        std::shared_ptr<Texture> texture, outline;
        SpritePtr sprite;
        float x = 0, y = 0, w = 0, h = 0;  // raster pixels from the block's top-left
    };
    void Layout(DrawContext& ctx, int px, int wrapPx) const;
    std::string text_;
    std::string font_;
    float size_ = 48;
    std::string atlas_ = "UI/Icons";
    bool grey_ = false;
    mutable std::vector<Piece> pieces_;
    mutable float block_w_ = 0, block_h_ = 0, content_w_ = 0;
    mutable std::string cache_key_;
    mutable int cache_px_ = 0;
};

// ---- Button

// Clicks when pressed and released on it; a press dragged off and released elsewhere does
// nothing. A finger that has not moved from where it pressed is still on the button, even
// when the button moved under it (a popup still coming in): a quick tap is never lost. While held it shows a pressed look (smaller, darker), and a disabled button a
// faded one and takes no touches. Inside a scroll view a drag scrolls instead of clicking.
class Button : public Behaviour {
public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void SetInteractable(bool on);
    bool Interactable() const { return interactable_; }
    bool Pressed() const { return pressed_; }
    // Clicks as if tapped (tests, keyboard).
    void Click();

    // The look: the image tinted (and a picture swapped in when given) while pressed or disabled.
    Image* targetGraphic = nullptr;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.75f};
    float pressedScale = 0.94f;
    float tapSlop = 20;  // screen points a finger may move and still be where it pressed
    SpritePtr pressedSprite, disabledSprite;

    void Awake() override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerMove(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;
    void OnDestroy() override;

protected:
    virtual void OnClick();
    void RefreshLook();

private:
    void SetPressedLook(bool on);
    bool StillOn(Vec2 screenPoint) const;
    std::vector<std::function<void()>> listeners_;
    bool interactable_ = true;
    bool pressed_ = false;
    Vec2 press_at_{};
    bool inside_ = false;
    bool look_pressed_ = false;
    Vec3 rest_scale_{1, 1, 1};
    SpritePtr normal_sprite_;
    bool normal_sprite_known_ = false;
};

class ToggleGroup;

// A button that is on or off. Its on and off looks are a picture each on the target
// graphic, or a node shown only when on (a check mark).
class Toggle : public Button {
public:
    bool IsOn() const { return on_; }
    // notify: call the listeners (and the group) when the state changes.
    void SetIsOn(bool on, bool notify = true);
    std::vector<std::function<void(bool)>> onValueChanged;
    SpritePtr onSprite, offSprite;
    NodeRef onGraphic;  // shown when on
    NodeRef offGraphic;  // shown when off
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group_; }

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnClick() override;

private:
    friend class ToggleGroup;
    void ApplyLook();
    bool on_ = false;
    ToggleGroup* group_ = nullptr;
};

// At most one of its toggles is on at a time (exactly one unless switching off is allowed).
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;
    Toggle* ActiveToggle() const;
    const std::vector<Toggle*>& Toggles() const { return toggles_; }
    void OnDestroy() override;

private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    void TurnedOn(Toggle* t);
    std::vector<Toggle*> toggles_;
};

// ---- InputField

// Text entry: a tap focuses it (the platform's text input starts), typed text and
// Backspace edit it, Return or a tap elsewhere ends the edit. The integer content type
// takes digits and a leading minus sign only, and never more than an int holds.
class InputField : public Behaviour {
public:
    enum class ContentType { Standard, IntegerNumber };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: none
    std::vector<std::function<void(const std::string&)>> onValueChanged, onEndEdit;
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;

    const std::string& GetText() const { return text_; }
    // Replaces the text (filtered by the content type); the change listeners are told.
    void SetText(std::string t);
    // The integer typed, or fallback when there is none.
    int IntValue(int fallback = 0) const;
    bool Focused() const { return focused_; }
    void Focus();
    void EndEdit();
    // Adds typed text at the caret as if from the keyboard (filtered); over a selection,
    // replaces it.
    void Type(std::string_view utf8);
    // Takes away the selection, or the character before (Backspace) or after (Delete) the caret.
    void Backspace();
    void Delete();
    // Selects the whole text while focused: the next typing or backspace replaces it.
    void SelectAll();
    bool AllSelected() const { return focused_ && !text_.empty() && SelectionStart() == 0 && SelectionEnd() == text_.size(); }
    // The caret and the selection, as byte offsets into the text: the selection runs from
    // its start to its end (equal: nothing selected), the caret at one of its ends. Left,
    // Right, Home and End move the caret; with Shift they stretch the selection.
    std::size_t Caret() const { return caret_; }
    std::size_t SelectionStart() const { return std::min(caret_, anchor_); }
    std::size_t SelectionEnd() const { return std::max(caret_, anchor_); }
    // Moves the caret by characters (negative: to the left), to the start or to the end;
    // `extend` keeps the other end of the selection where it was.
    void MoveCaret(int characters, bool extend);
    void MoveCaretHome(bool extend);
    void MoveCaretEnd(bool extend);
    bool interactable = true;

    void Awake() override;
    void Update(float dt) override;
    bool OnPointerDown(PointerEvent&) override;
    bool OnPointerUp(PointerEvent&) override { return true; }
    void OnDestroy() override;

private:
    bool Accepts(const std::string& candidate) const;
    // What of `t` the field takes (filtered; an integer without leading zeros), and where
    // the byte at `mark` of `t` lands in it.
    std::string Filter(const std::string& t, std::size_t& mark) const;
    // The text `t` with the caret at its byte `caret` (filtered), the listeners told.
    void Replace(std::string t, std::size_t caret);
    void Show();
    std::string text_;
    std::size_t caret_ = 0, anchor_ = 0;
    bool focused_ = false;
    float blink_ = 0;
    bool focused_this_frame_ = false;
};

// ---- Slider

// A value between min and max set by dragging along the rectangle: a fill image and a
// handle node follow it.
class Slider : public Behaviour {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    std::vector<std::function<void(float)>> onValueChanged;
    Image* fill = nullptr;
    NodeRef handle;
    bool interactable = true;

    float Value() const { return value_; }
    void SetValue(float v, bool notify = true);
    float NormalizedValue() const;

    void Awake() override { RefreshVisuals(); }
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerMove(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent&) override { return true; }

private:
    void SetFromScreen(Vec2 screen);
    void RefreshVisuals();
    float value_ = 0;
};

// ---- Masks, blockers, groups

// Clips its subtree to its rectangle (on screen and for touches).
class RectMask : public Behaviour {
public:
    RectMask() { MarkSubtreeHook(); }
    void BeginSubtree(DrawContext& ctx) override;
    void EndSubtree(DrawContext& ctx) override;
    bool SubtreeHittable(Vec2 canvasPoint) const override;
};

// ---- ScrollView

// Drag to scroll the content (with inertia after a flick), held inside its limits,
// clipped to the view. The content is a child whose size is the scrollable area (a
// layout group with fitContent makes it the size of its children).
class ScrollView : public Behaviour {
public:
    // Makes the view (stretching to its parent unless resized) and its content node.
    static ScrollView* Create(Node* parent, bool vertical = true);

    bool horizontal = false, vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float dragThreshold = 20;         // design pixels before a press becomes a drag
    std::vector<std::function<void(Vec2)>> onValueChanged;

    Node* Content() const { return content_.Get(); }
    void SetContent(Node* content);
    // 0 to 1 on each axis: x 0 is the left end, y 1 the top (as a list starts).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    void SetVerticalNormalizedPosition(float y);
    void SetHorizontalNormalizedPosition(float x);
    // Scrolls smoothly to a normalised position.
    TweenPtr ScrollTo(Vec2 normalized, float duration);
    // Scrolls so a descendant of the content is in view (centred where the limits allow).
    void ScrollToShow(Node* item, float duration = 0);
    // How far the content can move, in its units.
    Vec2 ScrollRange() const;
    Vec2 Velocity() const { return velocity_; }
    // A drag is moving the content (or, for a view that hands some drags on, them).
    virtual bool Dragging() const { return dragging_; }
    void StopMovement();

    void Awake() override;
    void Update(float dt) override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerMove(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;

    // Children that take presses (buttons) hand their drags here.
    void ChildPress(PointerEvent& e) { OnPointerDown(e); }

private:
    // The content's scroll offset: x from the left end, y from the top, both >= 0.
    Vec2 Offset() const;
    void SetOffset(Vec2 o);
    Vec2 Clamp(Vec2 o) const;
    float WorldScale() const;
    NodeRef content_;
    bool down_ = false, dragging_ = false;
    Vec2 press_screen_{}, press_offset_{};
    Vec2 velocity_{};
    struct Sample {
        double t;
        Vec2 offset;
    };
    std::vector<Sample> samples_;
};

// The scroll view above a node that forwards its drags (a button inside a list).
ScrollView* ScrollViewAbove(const Node* node);

// An invisible rectangle that takes every touch on it, so nothing behind reacts (a
// popup's backdrop, a tutorial's cover).
class TouchBlocker : public Behaviour {
public:
    // Makes one stretched over the parent, as its last child.
    static TouchBlocker* Create(Node* parent);
    std::function<void()> onTouched;  // a press on it (close-on-tap backdrops)
    void Awake() override;
    bool OnPointerDown(PointerEvent&) override {
        if (onTouched) onTouched();
        return true;
    }
    bool OnPointerUp(PointerEvent&) override { return true; }
    bool OnPointerMove(PointerEvent&) override { return true; }
};

// Opacity over a whole subtree (the node's alpha, which multiplies down the tree), and
// whether its widgets react and its nodes take touches.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() { MarkSubtreeHook(); }
    float Alpha() const;
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    TweenPtr FadeTo(float alpha, float duration);
    bool SubtreeHittable(Vec2) const override { return blocksRaycasts; }
};

// Shows a subtree in grey: its images and texts, and its sprite renderers (their
// pictures swapped for grey copies while it is on).
class Grayscale : public Behaviour {
public:
    static void Set(Node* node, bool on);
    static bool IsOn(const Node* node);
    void Apply(bool on);
    void OnDestroy() override { Apply(false); }

private:
    bool on_ = false;
    std::vector<std::pair<NodeRef, SpritePtr>> originals_;
};

// ---- ready-made pieces

Image* AddImage(Node* node, SpritePtr sprite, Image::Type type = Image::Type::Simple);
Text* AddText(Node* node, std::string text, float size, Color color = Color::White());
// A button with a background picture (sliced when it has borders) and a label (may be empty).
Node* CreateButton(Node* parent, SpritePtr background, std::string label, std::function<void()> onClick);
// A toggle showing one picture when on and another when off.
Node* CreateToggle(Node* parent, SpritePtr onSprite, SpritePtr offSprite, bool on,
                   std::function<void(bool)> changed = nullptr);
Node* CreateInputField(Node* parent, SpritePtr background, std::string placeholder,
                       InputField::ContentType type = InputField::ContentType::Standard);
Node* CreateSlider(Node* parent, SpritePtr track, SpritePtr fill, SpritePtr knob, float value);

}  // namespace engine::ui
