#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
}  // namespace

std::string ColorText(Color c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buf;
}

std::string Canvas::Describe() const { return "Canvas order=" + std::to_string(sortingOrder_); }

// ---- RectTransform ------------------------------------------------------------------------------

Vector2 RectTransform::anchorReference() const {
  GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
  RectTransform* pr = p ? p->GetComponent<RectTransform>() : nullptr;
  Canvas* canvas = p ? p->GetComponent<Canvas>() : nullptr;
  if (!pr && !canvas) return {};
  // A canvas covers its reference resolution around its centre, with or without a rectangle.
  Vector2 ps = canvas ? canvas->referenceResolution() : pr->size();
  Vector2 pp = canvas ? Vector2{0.5f, 0.5f} : pr->pivot();
  Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
            anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {(a.x - pp.x) * ps.x, (a.y - pp.y) * ps.y};
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 lp = transform().localPosition();
  Vector2 ref = anchorReference();
  return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::setAnchoredPosition(Vector2 p) {
  Vector3 lp = transform().localPosition();
  Vector2 ref = anchorReference();
  transform().setLocalPosition({p.x + ref.x, p.y + ref.y, lp.z});
}

Vector2 RectTransform::offsetMin() const {
  Vector2 a = anchoredPosition();
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
  Vector2 a = anchoredPosition();
  return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::setOffsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  sizeDelta_ = sizeDelta_ - d;
  Vector2 a = anchoredPosition();
  setAnchoredPosition({a.x + d.x * (1 - pivot_.x), a.y + d.y * (1 - pivot_.y)});
}

void RectTransform::setOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta_ = sizeDelta_ + d;
  Vector2 a = anchoredPosition();
  setAnchoredPosition({a.x + d.x * pivot_.x, a.y + d.y * pivot_.y});
}

Vector2 RectTransform::size() const {
  if (gameObject())
    if (auto* own = gameObject()->GetComponent<Canvas>()) return own->referenceResolution();
  GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
  RectTransform* pr = p ? p->GetComponent<RectTransform>() : nullptr;
  Vector2 ps = pr ? pr->size() : Vector2{};
  if (!pr && p)
    if (auto* canvas = p->GetComponent<Canvas>()) ps = canvas->referenceResolution();
  return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

void RectTransform::setSize(Vector2 s) {
  Vector2 cur = size();
  sizeDelta_ = sizeDelta_ + (s - cur);
}

// ---- text and pictures --------------------------------------------------------------------------

std::string TextWidget::Describe() const {
  return std::string(TypeName()) + " text=" + quoted(text_) + " font=" + quoted(font_.name) +
         " size=" + std::to_string(fontSize_) + " color=" + ColorText(color_);
}

std::string TextMesh::Describe() const { return TextWidget::Describe() + " charSize=" + num(size_); }

void Image::setFillAmount(float f) { fill_ = std::clamp(f, 0.0f, 1.0f); }

std::string Image::Describe() const {
  return "Image sprite=" + quoted(sprite_.name) + " fill=" + num(fill_) + " color=" + ColorText(color_);
}

void SpriteProgressBar::setValue(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

std::string SpriteProgressBar::Describe() const {
  return "SpriteProgressBar value=" + num(value_) + " sprite=" + quoted(sprite_.name) + " color=" + ColorText(color_);
}

std::string TintedSprite::Describe() const {
  return "TintedSprite sprite=" + quoted(sprite_.name) + " color=" + ColorText(color_);
}

// ---- controls -----------------------------------------------------------------------------------

void Button::Click() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  downAt_ = Time::time();
  swallowClick_ = false;
}

void Button::OnPointerUp(const PointerEventData& e) {
  Selectable::OnPointerUp(e);
  if (holding_) {
    swallowClick_ = true;
    endHold();
  }
}

void Button::OnPointerExit(const PointerEventData& e) {
  Selectable::OnPointerExit(e);
  endHold();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (swallowClick_) {
    swallowClick_ = false;
    return;
  }
  Click();
}

void Button::OnDisable() {
  Selectable::OnDisable();
  endHold();
}

void Button::Update() {
  if (holdSeconds <= 0 || holding_ || !pressed() || !IsInteractable()) return;
  if (Time::time() - downAt_ + 1e-9 < holdSeconds) return;
  holding_ = true;
  onHold.Invoke();
}

void Button::endHold() {
  if (!holding_) return;
  holding_ = false;
  onHoldEnd.Invoke();
}

std::string Button::Describe() const {
  return std::string("Button") + (interactable() ? "" : " disabled") +
         " listeners=" + std::to_string(onClick.listenerCount());
}

void Slider::set(float v, bool notify) {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::setMinValue(float v) {
  min_ = v;
  set(value_, true);
}

void Slider::setMaxValue(float v) {
  max_ = v;
  set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
  whole_ = on;
  set(value_, true);
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) { setValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f)); }

std::string Slider::Describe() const {
  return std::string("Slider value=") + num(value_) + " range=" + num(min_) + ".." + num(max_) +
         (interactable() ? "" : " disabled");
}

// ---- toggles ------------------------------------------------------------------------------------

ToggleGroup::~ToggleGroup() {
  for (Toggle* t : toggles_) t->group_ = nullptr;
}

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff_;
  allowSwitchOff_ = true;
  for (Toggle* t : std::vector<Toggle*>(toggles_)) t->set(false, notify);
  allowSwitchOff_ = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  for (Toggle* t : std::vector<Toggle*>(toggles_))
    if (t != on && t->isOn()) {
      t->isOn_ = false;
      if (notify) t->onValueChanged.Invoke(false);
    }
}

Toggle::~Toggle() {
  if (group_) group_->Unregister(this);
}

void Toggle::setGroup(ToggleGroup* g) {
  if (group_ == g) return;
  if (group_) group_->Unregister(this);
  group_ = g;
  if (!g) return;
  g->Register(this);
  if (isOn_) g->NotifyToggleOn(this, true);
}

void Toggle::set(bool on, bool notify) {
  // In a group that must keep one on, the last toggle on stays on.
  if (!on && isOn_ && group_ && !group_->allowSwitchOff()) {
    bool other = false;
    for (Toggle* t : group_->toggles())
      if (t != this && t->isOn()) other = true;
    if (!other) return;
  }
  if (on == isOn_) return;
  isOn_ = on;
  if (on && group_) group_->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  setIsOn(!isOn_);
}

std::string Toggle::Describe() const {
  return std::string("Toggle ") + (isOn_ ? "on" : "off") + (interactable() ? "" : " disabled");
}

// ---- input field --------------------------------------------------------------------------------

std::string InputField::clip(const std::string& t) const {
  if (limit_ <= 0 || static_cast<int>(t.size()) <= limit_) return t;
  size_t n = static_cast<size_t>(limit_);
  while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;  // keep whole characters
  return t.substr(0, n);
}

void InputField::setText(const std::string& t) {
  std::string v = clip(t);
  if (v == text_) return;
  text_ = v;
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) { text_ = clip(t); }

void InputField::ActivateInputField() {
  if (IsInteractable()) takeFocus();
}

void InputField::takeFocus() {
  if (focused_) return;
  // One field has the text focus at a time: the one that had it ends its edit.
  if (Engine* e = Engine::tryCurrent()) {
    std::vector<Ref<InputField>> others;
    e->ForEachObject([&](GameObject& g) {
      for (auto& c : g.components())
        if (auto* f = dynamic_cast<InputField*>(c.get()); f && f != this && f->focused_) others.emplace_back(f);
    });
    for (Ref<InputField>& other : others)
      if (other) other->DeactivateInputField();
  }
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Type(const std::string& typed) {
  if (!IsInteractable()) return;
  takeFocus();
  setText(text_ + typed);
}

void InputField::Backspace() {
  if (!IsInteractable() || text_.empty()) return;
  takeFocus();
  size_t n = text_.size() - 1;
  while (n > 0 && (static_cast<unsigned char>(text_[n]) & 0xC0) == 0x80) --n;
  setText(text_.substr(0, n));
}

void InputField::OnEditKey(KeyCode key) {
  if (key == KeyCode::Backspace) Backspace();
  else if (key == KeyCode::Return) DeactivateInputField();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  focused_ = false;
}

std::string InputField::Describe() const {
  return "InputField text=" + quoted(text_) + (focused_ ? " focused" : "") + (interactable() ? "" : " disabled");
}

// ---- dump ---------------------------------------------------------------------------------------

namespace {
void dump(GameObject& g, int depth, std::ostringstream& out) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << g.name();
  if (!g.activeSelf()) out << " (inactive)";
  for (auto& c : g.components()) {
    auto* w = dynamic_cast<Widget*>(c.get());
    if (!w) continue;
    out << " [" << w->Describe() << (w->enabled() ? "" : " off") << "]";
  }
  out << "\n";
  for (auto& ch : g.children()) dump(*ch, depth + 1, out);
}
}  // namespace

std::string DumpWidgetTree(GameObject* root) {
  std::ostringstream out;
  if (root) dump(*root, 0, out);
  return out.str();
}

}  // namespace eng
