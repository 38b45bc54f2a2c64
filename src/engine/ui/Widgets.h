#pragma once
// Models of the UI widgets: what each shows and how it reacts, with every piece of state
// readable by tests. Widgets are components on scene objects under a canvas; their order on
// screen is the order of the objects (later children draw on top).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Pointer.h"
#include "engine/math/Vector.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Event.h"

namespace eng {

struct Font {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const Font&) const = default;
};

// "#RRGGBBAA".
std::string ColorText(Color c);

class Widget : public Component {
 public:
  virtual const char* TypeName() const = 0;
  // The widget's state in one line, for tree dumps.
  virtual std::string Describe() const = 0;
};

class Canvas : public Widget {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int o) { sortingOrder_ = o; }
  RenderMode renderMode() const { return mode_; }
  void setRenderMode(RenderMode m) { mode_ = m; }
  Vector2 referenceResolution() const { return reference_; }
  void setReferenceResolution(Vector2 r) { reference_ = r; }
  const char* TypeName() const override { return "Canvas"; }
  std::string Describe() const override;

 private:
  int sortingOrder_ = 0;
  RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
  Vector2 reference_{1280, 720};
};

// The rectangle of a UI object within its parent's rectangle. The anchored position is the
// object's local x and y measured from its anchor point.
class RectTransform : public Component {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vector2 v) {
    keepPosition([&] { anchorMin_ = v; });
  }
  Vector2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vector2 v) {
    keepPosition([&] { anchorMax_ = v; });
  }
  Vector2 pivot() const { return pivot_; }
  void setPivot(Vector2 v) { pivot_ = v; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vector2 v) { sizeDelta_ = v; }

  Vector2 anchoredPosition() const;
  void setAnchoredPosition(Vector2 p);
  // Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  void setOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void setOffsetMax(Vector2 v);
  // Width and height (the parent's rectangle between the anchors, plus the size delta).
  Vector2 size() const;
  void setSize(Vector2 s);

 private:
  Vector2 anchorReference() const;
  template <class F>
  void keepPosition(F f) {
    Vector2 p = anchoredPosition();
    f();
    setAnchoredPosition(p);
  }
  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{100, 100};
};

// ---- text ----

class TextWidget : public Widget {
 public:
  const std::string& text() const { return text_; }
  void setText(const std::string& t) { text_ = t; }
  const Font& font() const { return font_; }
  void setFont(const Font& f) { font_ = f; }
  int fontSize() const { return fontSize_; }
  void setFontSize(int s) { fontSize_ = s; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  std::string Describe() const override;

 protected:
  std::string text_;
  Font font_;
  int fontSize_ = 14;
  Color color_ = Color::white();
};

// A plain UI text label.
class Label : public TextWidget {
 public:
  const char* TypeName() const override { return "Label"; }
};

// A bitmap-font text mesh: a character size besides the font size.
class TextMesh : public TextWidget {
 public:
  float size() const { return size_; }
  void setSize(float s) { size_ = s; }
  const char* TypeName() const override { return "TextMesh"; }
  std::string Describe() const override;

 private:
  float size_ = 1;
};

// A rich text label (markup in the text).
class RichText : public TextWidget {
 public:
  const char* TypeName() const override { return "RichText"; }
};

// Text placed in the world (overhead names and counts).
class WorldText : public TextWidget {
 public:
  float characterSize() const { return characterSize_; }
  void setCharacterSize(float s) { characterSize_ = s; }
  const char* TypeName() const override { return "WorldText"; }

 private:
  float characterSize_ = 1;
};

// ---- pictures ----

class Image : public Widget {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  const Sprite& sprite() const { return sprite_; }
  void setSprite(const Sprite& s) { sprite_ = s; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float fillAmount() const { return fill_; }
  void setFillAmount(float f);
  Type type() const { return type_; }
  void setType(Type t) { type_ = t; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }
  const char* TypeName() const override { return "Image"; }
  std::string Describe() const override;

 private:
  Sprite sprite_;
  Color color_ = Color::white();
  float fill_ = 1;
  Type type_ = Type::Simple;
  bool raycastTarget_ = true;
};

// A sprite bar whose visible length follows a value from 0 to 1.
class SpriteProgressBar : public Widget {
 public:
  float value() const { return value_; }
  void setValue(float v);
  const Sprite& sprite() const { return sprite_; }
  void setSprite(const Sprite& s) { sprite_ = s; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  const char* TypeName() const override { return "SpriteProgressBar"; }
  std::string Describe() const override;

 private:
  float value_ = 1;
  Sprite sprite_;
  Color color_ = Color::white();
};

// A sprite drawn in a tint colour (also the clipped highlight of a bar).
class TintedSprite : public Widget {
 public:
  const Sprite& sprite() const { return sprite_; }
  void setSprite(const Sprite& s) { sprite_ = s; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  const char* TypeName() const override { return "TintedSprite"; }
  std::string Describe() const override;

 private:
  Sprite sprite_;
  Color color_ = Color::white();
};

// ---- controls ----

class Selectable : public Widget, public PointerHandler {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // Active, enabled and interactable.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
  bool pressed() const { return pressed_; }
  void OnPointerDown(const PointerEventData&) override { pressed_ = IsInteractable(); }
  void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
  void OnPointerExit(const PointerEventData&) override { pressed_ = false; }
  void OnDisable() override { pressed_ = false; }

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

// Press-and-hold: with holdSeconds above 0, a press kept down on the button that long (game time)
// starts a hold (onHold), and the release that ends it is not a click; a shorter press is a click.
// A hold ends (onHoldEnd) when the press is let go, leaves the button or the button is switched off.
class Button : public Selectable {
 public:
  Event<> onClick;
  Event<> onHold;
  Event<> onHoldEnd;
  float holdSeconds = 0;
  // A click as a tap produces it (ignored when not interactable).
  void Click();
  bool holding() const { return holding_; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData&) override;
  void OnDisable() override;
  void Update() override;
  const char* TypeName() const override { return "Button"; }
  std::string Describe() const override;

 private:
  void endHold();
  double downAt_ = 0;
  bool holding_ = false;
  bool swallowClick_ = false;
};

class Slider : public Selectable {
 public:
  Event<float> onValueChanged;
  float value() const { return value_; }
  void setValue(float v) { set(v, true); }
  void SetValueWithoutNotify(float v) { set(v, false); }
  float minValue() const { return min_; }
  void setMinValue(float v);
  float maxValue() const { return max_; }
  void setMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool on);
  float normalizedValue() const;
  void setNormalizedValue(float n);
  const char* TypeName() const override { return "Slider"; }
  std::string Describe() const override;

 private:
  void set(float v, bool notify);
  float value_ = 0, min_ = 0, max_ = 1;
  bool whole_ = false;
};

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching all off is allowed).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  void NotifyToggleOn(Toggle* t, bool notify = true);
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  const std::vector<Toggle*>& toggles() const { return toggles_; }
  ~ToggleGroup() override;

 private:
  bool allowSwitchOff_ = false;
  std::vector<Toggle*> toggles_;
};

class Toggle : public Selectable {
 public:
  ~Toggle() override;
  Event<bool> onValueChanged;
  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { set(on, true); }
  void SetIsOnWithoutNotify(bool on) { set(on, false); }
  ToggleGroup* group() const { return group_; }
  void setGroup(ToggleGroup* g);
  void OnPointerClick(const PointerEventData&) override;
  const char* TypeName() const override { return "Toggle"; }
  std::string Describe() const override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
};

// Typed text and the Backspace and Return keys reach the field while it has the focus (a click
// gives it; Return ends the edit). One field has the focus at a time: a field that takes it ends
// the edit of the one that had it.
class InputField : public Selectable, public TextInputHandler {
 public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  // 0: no limit. Counted in bytes of UTF-8 text, never splitting a character.
  int characterLimit() const { return limit_; }
  void setCharacterLimit(int n) { limit_ = n < 0 ? 0 : n; }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& p) { placeholder_ = p; }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Leaves editing: the end-edit event runs with the text.
  void DeactivateInputField();
  // The player types (focuses the field first); ignored when not interactable.
  void Type(const std::string& typed);
  // The player clears a character.
  void Backspace();
  void OnPointerClick(const PointerEventData&) override { ActivateInputField(); }
  bool HasTextFocus() const override { return focused_ && IsInteractable(); }
  void OnTextInput(const std::string& typed) override { Type(typed); }
  void OnEditKey(KeyCode key) override;
  void OnDisable() override;
  const char* TypeName() const override { return "InputField"; }
  std::string Describe() const override;

 private:
  std::string clip(const std::string& t) const;
  void takeFocus();
  std::string text_, placeholder_;
  int limit_ = 0;
  bool focused_ = false;
};

// Every widget under `root` with its state, one object per line, indented by depth.
std::string DumpWidgetTree(GameObject* root);

}  // namespace eng
