#include "body.h"

#include <algorithm>
#include <cmath>

namespace {

struct Shape {
  float w, h, r;
  // Signed distance to the rounded face rectangle at the origin.
  float Distance(float x, float y) const {
    const float qx = std::fabs(x - w / 2) - (w / 2 - r);
    const float qy = std::fabs(y - h / 2) - (h / 2 - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  }
  // Outward normal of the face edge nearest (x, y).
  void Normal(float x, float y, float& nx, float& ny) const {
    const float e = 0.01f;
    nx = Distance(x + e, y) - Distance(x - e, y);
    ny = Distance(x, y + e) - Distance(x, y - e);
    const float len = std::sqrt(nx * nx + ny * ny);
    if (len > 0) nx /= len, ny /= len;
  }
};

struct Sample {
  float r = 0, g = 0, b = 0, a = 0;  // premultiplied
  void Add(const Rgb& c, float alpha) {
    r += c.r * alpha, g += c.g * alpha, b += c.b * alpha, a += alpha;
  }
};

Rgb Scale(const Rgb& c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb Mix(const Rgb& a, const Rgb& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
const Rgb kWhite{255, 255, 255};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

// The colour of a point of the top face.
Rgb FacePoint(const Shape& s, const BodyStyle& style, float x, float y, float dist) {
  // A soft light from the top-left over the whole face.
  const float diag = (x / s.w + y / s.h) / 2;
  Rgb c = Scale(style.face, 1.04f - 0.10f * diag);
  // Bevel: the rim catches light at the top-left and falls off bottom-right.
  const float bevel = std::max(1.0f, s.w * 0.045f);
  const float inside = -dist;
  if (inside < bevel) {
    float nx, ny;
    s.Normal(x, y, nx, ny);
    const float facing = -(nx + ny) * 0.7071f;  // +1 towards the light
    const float t = (1 - inside / bevel) * style.gloss;
    c = facing > 0 ? Mix(c, kWhite, 0.55f * t * facing) : Scale(c, 1 - 0.28f * t * -facing);
  }
  // The very edge is drawn a little darker so faces stand apart.
  if (inside < 0.8f) c = Scale(c, 0.80f + 0.2f * inside / 0.8f);
  return c;
}

// The colour of a point of the sides, t the depth below the face (0..d).
Rgb SidePoint(const Shape& s, const BodyStyle& style, float x, float y, float t, float d) {
  float nx, ny;
  s.Normal(x - t, y - t, nx, ny);
  // Right-facing sides get more light than those facing down.
  const float light = 0.84f * std::max(nx, 0.0f) + 0.66f * std::max(ny, 0.0f) + 0.9f * std::max(-nx - ny, 0.0f);
  const float layer = t / d;
  const float edge = 0.12f;  // blend width between the layers
  float k = std::clamp((layer - style.upperShare) / edge + 0.5f, 0.0f, 1.0f);
  Rgb c = Mix(style.upperSide, style.lowerSide, k);
  // A little darker towards the table.
  c = Scale(c, (0.55f + 0.5f * std::clamp(light, 0.0f, 1.0f)) * (1.0f - 0.12f * layer));
  return c;
}

}  // namespace

void RenderBody(clImage& out, int32_t w, int32_t h, int32_t d, const BodyStyle& style) {
  const Shape shape{static_cast<float>(w), static_cast<float>(h),
                    std::max(1.5f, std::min(w, h) * style.radius)};
  out.CreateImage(w + d, h + d);
  constexpr int kGrid = 4;  // 4 x 4 samples per pixel
  for (int32_t py = 0; py < h + d; ++py) {
    for (int32_t px = 0; px < w + d; ++px) {
      Sample sum;
      for (int sy = 0; sy < kGrid; ++sy) {
        for (int sx = 0; sx < kGrid; ++sx) {
          const float x = px + (sx + 0.5f) / kGrid, y = py + (sy + 0.5f) / kGrid;
          const float dist = shape.Distance(x, y);
          if (dist <= 0) {
            sum.Add(FacePoint(shape, style, x, y, dist), 1);
            continue;
          }
          // Walk down the side until the point lies under the face outline.
          for (float t = 0.25f; t <= d + 0.001f; t += 0.25f) {
            if (shape.Distance(x - t, y - t) <= 0) {
              Rgb c = SidePoint(shape, style, x, y, t, static_cast<float>(d));
              // A thin dark line where the side meets the face.
              if (t < 0.5f) c = Scale(c, 0.75f);
              sum.Add(c, 1);
              break;
            }
          }
        }
      }
      if (sum.a <= 0) continue;
      uint8_t* p = out.PixelAt(px, py);
      p[0] = ToByte(sum.b / sum.a);
      p[1] = ToByte(sum.g / sum.a);
      p[2] = ToByte(sum.r / sum.a);
      p[3] = ToByte(sum.a / (kGrid * kGrid) * 255.0f);
    }
  }
}
