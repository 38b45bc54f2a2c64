// A camera's screen points and screen rays: the centre of the view, the corners of an
// orthographic view, and rays through the screen point of a world point meeting that point.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/view/View.h"

using namespace eng;

namespace {

float DistanceToRay(const Ray& r, Vector3 p) {
  const Vector3 d = p - r.origin;
  const float along = Vector3::Dot(d, r.direction);
  return (d - r.direction * along).magnitude();
}

TEST(CameraScreen, ScreenPointsAndRaysAgreeForBothProjections) {
  Engine e;
  auto* obj = GameObject::Create("Camera");
  Camera* cam = obj->AddComponent<Camera>();
  cam->setPixelSize(1280, 720);
  obj->transform().setPosition({1, 2, -10});

  // Straight ahead is the centre of the screen, at its distance.
  const Vector3 centre = cam->WorldToScreenPoint({1, 2, 0});
  EXPECT_NEAR(centre.x, 640, 1e-3);
  EXPECT_NEAR(centre.y, 360, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  EXPECT_LT(cam->WorldToScreenPoint({1, 2, -20}).z, 0) << "behind the camera";

  struct Case {
    const char* what;
    bool ortho;
    Vector3 euler;
  };
  const Case cases[] = {{"perspective", false, {0, 0, 0}},
                        {"perspective turned", false, {10, -25, 5}},
                        {"orthographic", true, {0, 0, 0}},
                        {"orthographic turned", true, {-15, 30, 0}}};
  const Vector3 points[] = {{1, 2, 0}, {3.5f, -1, 4}, {-2, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam->setOrthographic(c.ortho);
    cam->setOrthographicSize(6);
    obj->transform().setRotation(Quaternion::Euler(c.euler));
    for (Vector3 p : points) {
      const Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(p));
      EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5);
      EXPECT_LT(DistanceToRay(ray, p), 1e-3);
      EXPECT_GT(Vector3::Dot(p - ray.origin, ray.direction), 0) << "the point lies ahead on the ray";
    }
  }

  // The corners of an orthographic view are its half sizes away from the centre.
  cam->setOrthographic(true);
  obj->transform().setRotation(Quaternion::identity());
  const Vector3 corner = cam->WorldToScreenPoint({1 + 6 * 16.0f / 9.0f, 2 + 6, 0});
  EXPECT_NEAR(corner.x, 1280, 1e-2);
  EXPECT_NEAR(corner.y, 720, 1e-2);
  const Ray down = cam->ScreenPointToRay({0, 0, 0});
  EXPECT_NEAR(down.origin.x, 1 - 6 * 16.0f / 9.0f, 1e-3);
  EXPECT_NEAR(down.origin.y, 2 - 6, 1e-3);
  EXPECT_NEAR(down.direction.z, 1, 1e-6);
}

}  // namespace
