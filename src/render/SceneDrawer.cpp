/*
 * Builds a frame in stages: the layout table is applied to both scenes, one walk sorts objects
 * into world objects, world widgets and root canvases, and then world, floating labels and
 * canvases become geometry in that order. The world has its own batch; labels and canvases share
 * the other, so canvases cover the labels laid down before them. The clipped rectangles of pointer
 * targets, scroll lists and texts are recorded on the way, and the pointer queries search them
 * until the next build replaces them. Raw pointers gathered by the walk serve that build, while
 * the pointer queries go through Refs and check them for null.
 */
#include "render/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/input/Pointer.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"
#include "render/Meshes.h"

namespace render {

using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

namespace {
const Rgba kButton{58, 112, 196, 255};
const Rgba kDisabled{96, 100, 108, 255};
const Rgba kFrame{18, 22, 30, 220};

bool underCanvas(const GameObject& g) { return CanvasOf(g) != nullptr; }

int pixelSize(int fontSize, float scale) {
  int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * scale));
  return std::max(8, px - px % 2);
}

// Makes a caption from an object's name: "Button_Play_Again" becomes "Play Again". Both prefixes
// are tried in turn, so a name starting "Button_Btn_" loses both.
std::string shortName(const std::string& name) {
  std::string s = name;
  for (const char* prefix : {"Button_", "Btn_"})
    if (s.rfind(prefix, 0) == 0) s = s.substr(std::string(prefix).size());
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}

bool hasPointerHandler(const GameObject& g) {
  for (auto& c : g.components())
    if (c->isActiveAndEnabled() && dynamic_cast<eng::PointerHandler*>(c.get())) return true;
  return false;
}

// Looks at direct children only, and at the object's own active flag, not at whether the text
// component is enabled. A label nested deeper does not count, so the parent still draws its
// fallback name.
bool hasLabelChild(const GameObject& g) {
  for (auto& ch : g.children())
    if (ch->activeSelf() && ch->GetComponent<eng::TextWidget>()) return true;
  return false;
}
}  // namespace

eng::Camera* FindWorldCamera(eng::Engine& engine) {
  if (eng::Camera* c = eng::Camera::main()) return c;
  eng::Camera* found = nullptr;
  engine.ForEachObject([&](GameObject& g) {
    // The walk goes on after a match, so this test is what makes the first camera in walk order
    // win.
    if (found) return;
    if (auto* c = g.GetComponent<eng::Camera>(); c && c->isActiveAndEnabled() && !underCanvas(g)) found = c;
  });
  return found;
}

SceneDrawer::SceneDrawer(TextAtlas& text, ShapeTable& shapes, LayoutTable& layout)
    : text_(text), shapes_(shapes), layout_(layout) {
  // One texel in texture coordinates. Two texels in is the middle of the atlas's 4 by 4 white
  // corner, so plain shapes sample white even when neighbouring texels are blended.
  const float k = 1.0f / TextAtlas::kSize;
  world_.SetWhite(2 * k, 2 * k);
  ui_.SetWhite(2 * k, 2 * k);
}

// Sorts one object and its subtree. Inactive or dying objects are dropped with all their children.
// Once a canvas is met, everything below it counts as UI, so a nested canvas is not listed as a
// root and is drawn as part of the outer one.
void SceneDrawer::collect(GameObject& g, bool inCanvas) {
  if (!g.activeSelf() || g.destroyPending()) return;
  const bool canvasHere = !inCanvas && g.GetComponent<eng::Canvas>() != nullptr;
  if (canvasHere) {
    // A disabled canvas is not listed, yet its subtree is still treated as UI below; its widgets
    // are therefore not drawn, rather than turning up among the world objects.
    if (auto* c = g.GetComponent<eng::Canvas>(); c->isActiveAndEnabled()) canvasRoots_.push_back(&g);
  }
  const bool ui = inCanvas || canvasHere;
  if (!ui) {
    worldObjects_.push_back(&g);
    for (auto& comp : g.components()) {
      eng::Component* c = comp.get();
      // The first enabled directional light is kept, and likewise the first enabled camera below.
      // The active scene is walked before the kept one, so its candidates win.
      if (auto* l = dynamic_cast<eng::Light*>(c);
          l && !light_ && l->isActiveAndEnabled() && l->type() == eng::Light::Type::Directional)
        light_ = l;
      if (auto* cam = dynamic_cast<eng::Camera*>(c); cam && !firstCamera_ && cam->isActiveAndEnabled())
        firstCamera_ = cam;
      if (dynamic_cast<eng::WorldText*>(c) || dynamic_cast<eng::SpriteProgressBar*>(c))
        if (worldWidgets_.empty() || worldWidgets_.back() != &g) worldWidgets_.push_back(&g);
    }
  }
  for (size_t i = 0; i < g.children().size(); ++i) collect(*g.children()[i], ui);
}

void SceneDrawer::Build(eng::Engine& engine, int width, int height) {
  world_.Clear();
  ui_.Clear();
  targets_.clear();
  scrolls_.clear();
  texts_.clear();
  canvases_.clear();
  joystick_.reset();
  canvasRoots_.clear();
  worldObjects_.clear();
  worldWidgets_.clear();
  light_ = nullptr;
  firstCamera_ = nullptr;
  // Widgets placed by the layout table get their rectangles before anything is measured.
  for (eng::Scene* s : {&engine.activeScene(), &engine.keptScene()})
    for (size_t i = 0; i < s->roots().size(); ++i) layout_.Apply(*s->roots()[i]);
  for (eng::Scene* s : {&engine.activeScene(), &engine.keptScene()})
    for (size_t i = 0; i < s->roots().size(); ++i) collect(*s->roots()[i], false);
  // The world comes first because it chooses camera_, which the world widgets need to project
  // their positions.
  buildWorld(engine, width, height);
  buildWorldWidgets(engine, width, height);

  std::vector<GameObject*> order = canvasRoots_;
  // The sort is stable, so canvases with equal sortingOrder keep the order of the walk and do not
  // swap places from frame to frame.
  std::stable_sort(order.begin(), order.end(), [](GameObject* a, GameObject* b) {
    return a->GetComponent<eng::Canvas>()->sortingOrder() < b->GetComponent<eng::Canvas>()->sortingOrder();
  });
  for (GameObject* root : order) buildCanvas(*root, *root->GetComponent<eng::Canvas>(), width, height);
  ui_.NoClip();
}

// Chooses the camera and writes a mesh for each world object with a known look. With no camera it
// returns early with camera_ null and a count of zero, which is how hasWorld() comes to be false;
// background_ then keeps its last value.
void SceneDrawer::buildWorld(eng::Engine& engine, int width, int height) {
  worldCount_ = 0;
  camera_ = eng::Camera::main();
  // A main camera that sits under a canvas is passed over, and the first world camera found by the
  // walk takes its place.
  if (camera_ && CanvasOf(*camera_->gameObject())) camera_ = nullptr;
  if (!camera_) camera_ = firstCamera_;
  if (!camera_) return;
  background_ = camera_->backgroundColor();
  // A nearly black background is replaced by a dark blue-grey: 0.01 in each channel sums to 0.03,
  // under the 0.05 limit.
  if (background_.r + background_.g + background_.b < 0.05f) background_ = {0.10f, 0.12f, 0.16f, 1};
  worldMatrix_ = ViewProjection(*camera_, width, height);
  const eng::Transform& ct = camera_->transform();
  Vector3 light = light_ ? light_->transform().forward() : Vector3{0.3f, -1, 0.45f};
  MeshWriter mesh(world_, light);
  // Degrees at one and a half turns a second; after 1 s, 540 wraps to 180. The wrap is done in
  // double before narrowing, so the angle does not grow coarse as the running time gets large.
  const float spin = static_cast<float>(std::fmod(eng::Time::time() * 540.0, 360.0));
  for (GameObject* gp : worldObjects_) {
    GameObject& g = *gp;
    std::optional<Look> look = shapes_.Lookup(g.name());
    if (!look) {
      // Objects made from a resource path the table does not know draw a placeholder.
      const std::string& n = g.name();
      // A name with a slash and no space is also taken for a path: "Items/Bomb" gets a placeholder
      // look, "Win / Lose" is skipped as an ordinary object name.
      bool path = eng::Resources::Exists(n) || (n.find('/') != std::string::npos && n.find(' ') == std::string::npos);
      if (!path) continue;
      look = shapes_.ForPath(n);
    }
    if (look->shape == Shape::None) continue;
    if (auto* fx = g.GetComponent<eng::ParticleSystem>(); fx && !fx->isPlaying())
      continue;  // effects live while they play
    const eng::Transform& t = g.transform();
    Placed3D at{t.position(), t.rotation(), t.lossyScale()};
    Rgba c = Rgba::From(look->color);
    const float r = look->size * 0.5f;
    ++worldCount_;
    switch (look->shape) {
      case Shape::Top: {
        // Multiplying on the right spins the top about its own axis, so a tilted top stays tilted
        // while it turns.
        at.rotation = at.rotation * eng::Quaternion::AngleAxis(spin, Vector3::up());
        mesh.Top(at, r, look->size * 0.8f, c, c.Scaled(1.25f));
        break;
      }
      case Shape::Box: mesh.Box(at, {r, r, r}, c); break;
      case Shape::Chest: {
        mesh.Box(at, {r, r * 0.7f, r * 0.7f}, c);
        // The band is a little wider and deeper than the chest (1.02 against 1, 0.72 against 0.7),
        // so its faces stand clear of the chest's and do not flicker against them.
        Placed3D band = at;
        band.position = at.position + at.rotation * Vector3{0, r * 0.2f, 0};
        mesh.Box(band, {r * 1.02f, r * 0.1f, r * 0.72f}, c.Scaled(1.5f));
        break;
      }
      case Shape::Gem: mesh.Gem(at, r, c); break;
      case Shape::Ball: mesh.Ball(at, r, c); break;
      case Shape::Star: {
        // The object's own rotation is replaced, not combined, so the star stands upright however
        // the object is turned.
        at.rotation = eng::Quaternion::AngleAxis(spin * 0.5f, Vector3::up());
        mesh.Star(at, r, c);
        break;
      }
      case Shape::Coin: {
        // The right-hand rotation applies first: the disc is tipped by 90 degrees about the X
        // axis, then turned about the vertical.
        at.rotation =
            eng::Quaternion::AngleAxis(spin * 0.5f, Vector3::up()) * eng::Quaternion::AngleAxis(90, Vector3::right());
        mesh.Disc(at, r, r * 0.25f, c, 12);
        break;
      }
      case Shape::Flat: mesh.Ring(at, 0, r, c); break;
      case Shape::Collider: {
        if (auto* box = g.GetComponent<eng::BoxCollider>()) {
          // The scale is folded into the half extents here, so the placement below carries a scale
          // of 1; otherwise it would count twice. A size of 2 at scale 3 gives a half extent of 3.
          Vector3 s = Vector3::Scale(box->size(), at.scale) * 0.5f;
          Placed3D b{t.TransformPoint(box->center()), at.rotation, {1, 1, 1}};
          mesh.Box(b, s, c);
        } else {
          mesh.Box(at, {r, r, r}, c);
        }
        break;
      }
      // Uses the camera's right and up vectors, so the quad faces the viewer and the object's own
      // rotation plays no part.
      case Shape::Billboard: mesh.Billboard(at.position, look->size, ct.right(), ct.up(), c); break;
      case Shape::Placeholder: {
        // Magenta and black, so a missing entry cannot pass unseen.
        mesh.Box(at, {0.5f, 0.5f, 0.5f}, c);
        mesh.Box(at, {0.52f, 0.12f, 0.52f}, Rgba{0, 0, 0, 255});
        break;
      }
      case Shape::None: break;
    }
  }
}

void SceneDrawer::buildWorldWidgets(eng::Engine& engine, int width, int height) {
  if (!camera_) return;
  // Names and energy bars over the spinners: world widgets drawn where their objects project.
  const float s = static_cast<float>(height) / 720.0f;
  for (GameObject* gp : worldWidgets_) {
    GameObject& g = *gp;
    auto* text = shapes_.ShowsWorldLabel(g.name()) ? g.GetComponent<eng::WorldText>() : nullptr;
    auto* bar = shapes_.ShowsWorldLabel(g.name()) ? g.GetComponent<eng::SpriteProgressBar>() : nullptr;
    if ((!text || !text->isActiveAndEnabled()) && (!bar || !bar->isActiveAndEnabled())) continue;
    auto p = WorldToPixel(*camera_, g.transform().position(), width, height);
    // Only the projected point is tested, so a label whose point leaves the window disappears
    // whole, even if part of its box would still show.
    if (!p || p->x < 0 || p->y < 0 || p->x > static_cast<float>(width) || p->y > static_cast<float>(height)) continue;
    if (bar && bar->isActiveAndEnabled()) {
      float w = 40 * s, h = 5 * s;
      ui_.Quad(p->x - w / 2, p->y - h / 2, w, h, Rgba{10, 12, 18, 200});
      // The fill is laid over the dark strip from the same left edge. The label's box ends 4 units
      // above the point and the bar starts 2.5 above it, so the two do not overlap.
      ui_.Quad(p->x - w / 2, p->y - h / 2, w * bar->value(), h, Rgba{80, 220, 90, 255});
    }
    if (text && text->isActiveAndEnabled() && !text->text().empty())
      text_.Draw(ui_, text->text(), p->x - 80 * s, p->y - 20 * s, 160 * s, 16 * s, pixelSize(13, s),
                 Rgba::From(text->color()), Align::Center);
  }
}

void SceneDrawer::buildCanvas(GameObject& root, eng::Canvas& canvas, int width, int height) {
  CanvasFit fit = CanvasFit::For(canvas.referenceResolution(), width, height);
  // Kept so that PixelsOf can later convert rectangles with the same fit this frame was drawn
  // with.
  canvases_.push_back({eng::Ref<GameObject>(&root), fit});
  (void)width;
  (void)height;
  drawWidgets(root, PlaceCanvas(canvas), fit, std::nullopt);
}

// Draws one widget, records where it is, then recurses into its children, so children land on top
// of their parent. The clip is in canvas units and is passed down by value; a scroll list narrows
// it for its own subtree only.
void SceneDrawer::drawWidgets(GameObject& g, const Placed& placed, const CanvasFit& fit, std::optional<Rect> clip) {
  if (!g.activeSelf() || g.destroyPending()) return;
  const Rect rect = placed.rect;
  PixelRect px = fit.ToPixels(rect);
  // Cuts a recorded rectangle to the inherited clip, so the hidden part of a scrolled widget takes
  // no pointer. With x 100 and width 50 against a clip starting at 120, x becomes 120 and the
  // width 30; with no overlap the width is 0.
  auto clipped = [&](const PixelRect& p) {
    if (!clip) return p;
    PixelRect c = fit.ToPixels(*clip);
    float x0 = std::max(p.x, c.x), y0 = std::max(p.y, c.y);
    float x1 = std::min(p.x + p.w, c.x + c.w), y1 = std::min(p.y + p.h, c.y + c.h);
    return PixelRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  };
  const float s = fit.scale;
  const float border = std::max(1.0f, 2 * s);
  const Placement* place = layout_.Lookup(g);
  // Leaving here skips the children and the target lists too, so a hidden entry removes its whole
  // subtree from both the picture and the hit tests.
  if (place && place->hidden) return;
  bool drewSomething = false;
  // Buttons and images apply the table's colour in their own branches below; the plain quad is for
  // objects that have neither.
  if (place && place->color && !g.GetComponent<eng::Button>() && !g.GetComponent<eng::Image>()) {
    ui_.Quad(px.x, px.y, px.w, px.h, Rgba::From(*place->color));
    drewSomething = true;
  }
  if (place && !place->label.empty())
    text_.Draw(ui_, place->label, px.x, px.y, px.w, px.h, pixelSize(place->fontSize > 0 ? place->fontSize : 24, s),
               Rgba{255, 255, 255, 230}, Align::Center);
  if (place && !place->title.empty())
    text_.Draw(ui_, place->title, px.x, px.y + 8 * s, px.w, 48 * s, pixelSize(30, s), Rgba{255, 255, 255, 255},
               Align::Center);
  // Components paint in the order they are attached, each over the one before. The chain tests
  // types from top to bottom, so a component is drawn by the first branch it matches.
  for (auto& comp : g.components()) {
    if (!comp->isActiveAndEnabled()) continue;
    eng::Component* c = comp.get();
    if (auto* img = dynamic_cast<eng::Image*>(c)) {
      // Without a sprite the base is white, which leaves the tint as it is; otherwise the two are
      // multiplied channel by channel.
      eng::Color base = img->sprite() ? shapes_.SpriteColor(img->sprite().name) : eng::Color::white();
      eng::Color tint = img->color();
      Rgba col = Rgba::From({base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a});
      float w = px.w;
      // A filled image shrinks from the right: 200 pixels at a fill of 0.25 draw 50. A round image
      // ignores this and is drawn whole.
      if (img->type() == eng::Image::Type::Filled) w *= img->fillAmount();
      if (place && place->color) col = Rgba::From(*place->color);
      if (place && place->round) ui_.Ring(px.x + px.w / 2, px.y + px.h / 2, 0, std::min(px.w, px.h) / 2, col, 40);
      else ui_.Quad(px.x, px.y, w, px.h, col);
      // A sprite with no picture of its own shows its name on it.
      if (img->sprite() && px.h >= 24 * s && px.w >= 40 * s && !hasLabelChild(g)) {
        // Only the last part of a path is shown: "Icons/Gem" gives "Gem".
        std::string name = img->sprite().name;
        if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
        text_.Draw(ui_, name, px.x + 2, px.y + px.h - 14 * s, px.w - 4, 12 * s, pixelSize(10, s), col.Scaled(0.45f),
                   Align::Center);
      }
      drewSomething = true;
    } else if (auto* bar = dynamic_cast<eng::SpriteProgressBar*>(c)) {
      ui_.Quad(px.x, px.y, px.w, px.h, Rgba{20, 24, 32, 200});
      ui_.Quad(px.x, px.y, px.w * bar->value(), px.h, Rgba::From(bar->color()));
      ui_.Frame(px.x, px.y, px.w, px.h, border, kFrame);
    } else if (auto* tint = dynamic_cast<eng::TintedSprite*>(c)) {
      ui_.Quad(px.x, px.y, px.w, px.h, Rgba::From(tint->color()));
    } else if (auto* button = dynamic_cast<eng::Button*>(c)) {
      Rgba base = place && place->color ? Rgba::From(*place->color) : kButton;
      // The disabled colour is tested first, so it wins over both the pressed shade and the
      // table's colour.
      if (!button->IsInteractable()) base = kDisabled;
      else if (button->pressed()) base = base.Scaled(0.65f);
      ui_.Quad(px.x, px.y, px.w, px.h, base);
      ui_.Frame(px.x, px.y, px.w, px.h, border, button->pressed() ? Rgba{255, 255, 255, 200} : kFrame);
      if (!hasLabelChild(g) && !g.GetComponent<eng::TextWidget>())
        text_.Draw(ui_, shortName(g.name()), px.x + 4, px.y, px.w - 8, px.h, pixelSize(18, s),
                   button->IsInteractable() ? Rgba{255, 255, 255, 255} : Rgba{190, 190, 190, 255}, Align::Center);
    } else if (auto* toggle = dynamic_cast<eng::Toggle*>(c)) {
      // The box is a square of the shorter side, at the left edge and centred vertically. The mark
      // leaves 22% on each side of its 56%, which adds up to the whole box.
      float box = std::min(px.w, px.h);
      Rgba col = toggle->IsInteractable() ? Rgba{235, 235, 240, 255} : kDisabled;
      ui_.Quad(px.x, px.y + (px.h - box) / 2, box, box, col);
      ui_.Frame(px.x, px.y + (px.h - box) / 2, box, box, border, kFrame);
      if (toggle->isOn())
        ui_.Quad(px.x + box * 0.22f, px.y + (px.h - box) / 2 + box * 0.22f, box * 0.56f, box * 0.56f,
                 Rgba{40, 170, 90, 255});
    } else if (auto* slider = dynamic_cast<eng::Slider*>(c)) {
      float cy = px.y + px.h / 2, th = std::max(4.0f, px.h * 0.25f);
      ui_.Quad(px.x, cy - th / 2, px.w, th, Rgba{30, 34, 44, 230});
      float f = slider->normalizedValue();
      ui_.Quad(px.x, cy - th / 2, px.w * f, th, slider->IsInteractable() ? kButton : kDisabled);
      ui_.Ring(px.x + px.w * f, cy, 0, std::max(6.0f, px.h * 0.45f), Rgba{240, 240, 245, 255}, 20);
    } else if (auto* field = dynamic_cast<eng::InputField*>(c)) {
      ui_.Quad(px.x, px.y, px.w, px.h, field->isFocused() ? Rgba{255, 255, 255, 255} : Rgba{226, 228, 234, 255});
      ui_.Frame(px.x, px.y, px.w, px.h, border, field->isFocused() ? kButton : kFrame);
      // Taken before the cursor bar is appended, so an empty focused field still shows its
      // placeholder in grey.
      bool empty = field->text().empty();
      std::string shown = empty ? field->placeholder() : field->text();
      if (field->isFocused()) shown += "|";
      text_.Draw(ui_, shown, px.x + 8 * s, px.y, px.w - 16 * s, px.h, pixelSize(18, s),
                 empty ? Rgba{130, 130, 140, 255} : Rgba{20, 20, 28, 255}, Align::Left);
      drewSomething = true;
    } else if (auto* label = dynamic_cast<eng::TextWidget*>(c)) {
      int size = place && place->fontSize > 0 ? place->fontSize : label->fontSize();
      text_.Draw(ui_, label->text(), px.x, px.y, px.w, px.h, pixelSize(size, s), Rgba::From(label->color()),
                 Align::Center);
      if (!label->text().empty()) texts_.push_back({label->text(), clipped(px)});
    } else if (auto* stick = dynamic_cast<eng::Joystick*>(c)) {
      float cx = px.x + px.w / 2, cy = px.y + px.h / 2, rad = std::min(px.w, px.h) / 2;
      Rgba ring = Rgba::From(stick->ringTouchColor());
      // A fully transparent touch colour counts as unset and gives way to a faint white, here and
      // for the knob.
      ui_.Ring(cx, cy, rad * 0.86f, rad, ring.a ? ring : Rgba{255, 255, 255, 60}, 40);
      ui_.Ring(cx, cy, 0, rad * 0.86f, Rgba{255, 255, 255, 28}, 40);
      Rgba knob = Rgba::From(stick->knobTouchColor());
      // Stick y points up while pixel y points down, hence the minus. At full tilt the knob's far
      // edge reaches 0.6 + 0.38 = 0.98 of the radius, so it stays inside the ring.
      ui_.Ring(cx + stick->x() * rad * 0.6f, cy - stick->y() * rad * 0.6f, 0, rad * 0.38f,
               knob.a ? knob : Rgba{255, 255, 255, 90}, 28);
      joystick_ = px;
    }
  }
  (void)drewSomething;
  // Recorded before the children, so that a child, drawn later, also comes later in the list and
  // wins in HitTest.
  if (hasPointerHandler(g)) targets_.push_back({eng::Ref<GameObject>(&g), clipped(px)});
  std::optional<Rect> childClip = clip;
  auto* list = g.GetComponent<eng::ScrollList>();
  if (list && list->isActiveAndEnabled()) {
    // A list inside another list is limited to the overlap of both viewports.
    childClip = clip ? clip->Intersect(rect) : rect;
    scrolls_.push_back({eng::Ref<eng::ScrollList>(list), clipped(px)});
  }
  // Children of a scroll list draw inside its viewport only.
  for (auto& ch : g.children()) {
    if (childClip) {
      PixelRect c = fit.ToPixels(*childClip);
      ui_.SetClip(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(std::ceil(c.w)),
                  static_cast<int>(std::ceil(c.h)));
    } else {
      ui_.NoClip();
    }
    drawWidgets(*ch, PlaceIn(placed, *ch), fit, childClip);
  }
  // Puts back the clip this call was given, undoing the narrower one a scroll list set for its
  // children.
  if (clip) {
    PixelRect c = fit.ToPixels(*clip);
    ui_.SetClip(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(std::ceil(c.w)),
                static_cast<int>(std::ceil(c.h)));
  } else {
    ui_.NoClip();
  }
}

GameObject* SceneDrawer::HitTest(float px, float py) const {
  // Walks backwards because the last recorded target was painted on top. The active check matters
  // because the list dates from the last build, and an object may have been switched off or
  // destroyed since.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    GameObject* g = it->object.get();
    if (g && g->activeInHierarchy() && it->rect.Contains(px, py)) return g;
  }
  return nullptr;
}

eng::ScrollList* SceneDrawer::ScrollAt(float px, float py) const {
  for (auto it = scrolls_.rbegin(); it != scrolls_.rend(); ++it)
    if (eng::ScrollList* l = it->list.get(); l && it->rect.Contains(px, py)) return l;
  return nullptr;
}

// Climbs from the object to find which drawn canvas it belongs to, then converts its rectangle
// with that canvas's fit. The result is not clipped; an object under no canvas of the last build
// gives no value.
std::optional<PixelRect> SceneDrawer::PixelsOf(const GameObject& g) const {
  for (auto& c : canvases_) {
    GameObject* root = c.root.get();
    if (!root) continue;
    for (const GameObject* p = &g; p; p = p->parent())
      if (p == root) return c.fit.ToPixels(WidgetRect(g));
  }
  return std::nullopt;
}

}  // namespace render
