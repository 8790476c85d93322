// The procedural pictures: purple flowers on a garden path, a blossoming tree, the icon.
//
// Everything is computed from fixed seeds, so every build makes the same bytes; the fine
// texture gives the enlargement's blur real detail to work on.
#include "tools/imagegen/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace imagegen {
namespace {

struct Colour {
    double r, g, b;
};

Colour Mix(Colour a, Colour b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(Colour c, double k) { return {c.r * k, c.g * k, c.b * k}; }

Rgb ToRgb(Colour c)
{
    auto channel = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

Colour FromRgb(Rgb p) { return {double(p.r), double(p.g), double(p.b)}; }

// Integer hash to [0, 1): the grain of grass, gravel and bark.
double Hash(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return double(h & 0xFFFFFF) / double(0x1000000);
}

// Smoothly interpolated value noise with a cell of `cell` pixels.
double Noise(double x, double y, double cell, uint32_t seed)
{
    const double fx = x / cell, fy = y / cell;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = Hash(ix, iy, seed) + (Hash(ix + 1, iy, seed) - Hash(ix, iy, seed)) * sx;
    const double bottom = Hash(ix, iy + 1, seed) + (Hash(ix + 1, iy + 1, seed) - Hash(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

void Blend(Canvas &canvas, int x, int y, Colour c, double alpha)
{
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height || alpha <= 0) return;
    Rgb &p = canvas.at(x, y);
    p = ToRgb(Mix(FromRgb(p), c, alpha));
}

// A flower: petals from a polar curve, shaded towards the tips, and a dotted golden heart.
void DrawFlower(Canvas &canvas, double cx, double cy, double radius, int petals, double turn, Colour petal)
{
    const int x0 = int(cx - radius - 2), x1 = int(cx + radius + 2);
    const int y0 = int(cy - radius - 2), y1 = int(cy + radius + 2);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = x - cx, dy = y - cy;
            const double r = std::hypot(dx, dy) / radius;
            const double a = std::atan2(dy, dx) + turn;
            const double edge = 0.55 + 0.45 * std::fabs(std::cos(petals * a / 2));
            if (r < 0.22) {
                const double dots = Hash(x, y, 7) > 0.6 ? 0.75 : 1.0;
                Blend(canvas, x, y, Scale({235, 190, 40}, dots * (1.05 - r)), 1.0);
            } else if (r < edge) {
                const double vein = 0.85 + 0.15 * std::cos(petals * a * 4);
                Colour c = Mix(Scale(petal, 1.25), Scale(petal, 0.7), r / edge);
                Blend(canvas, x, y, Scale(c, vein), std::min(1.0, (edge - r) * radius));
            }
        }
}

// A thick line with soft ends, for trunk and branches.
void DrawStroke(Canvas &canvas, double x0, double y0, double x1, double y1, double width, Colour c)
{
    const double length = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, int(length * 2));
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double px = x0 + (x1 - x0) * t, py = y0 + (y1 - y0) * t;
        const double w = width * (1.0 - 0.35 * t) / 2;
        for (int y = int(py - w - 1); y <= int(py + w + 1); ++y)
            for (int x = int(px - w - 1); x <= int(px + w + 1); ++x) {
                const double d = std::hypot(x - px, y - py);
                const double bark = 0.8 + 0.3 * Hash(x, y, 11);
                Blend(canvas, x, y, Scale(c, bark), std::clamp(w + 0.5 - d, 0.0, 1.0));
            }
    }
}

struct Blossom {
    double x, y, radius;
};

void DrawBranch(Canvas &canvas, std::vector<Blossom> &ends, double x, double y, double angle, double length,
                double width, int depth, uint32_t seed)
{
    const double x1 = x + std::cos(angle) * length, y1 = y - std::sin(angle) * length;
    DrawStroke(canvas, x, y, x1, y1, width, {92, 60, 40});
    if (depth == 0) {
        ends.push_back({x1, y1, length * 0.9});
        return;
    }
    const double spread = 0.35 + 0.25 * Hash(depth, int(seed), 3);
    const double shrink = 0.68 + 0.1 * Hash(int(seed), depth, 5);
    DrawBranch(canvas, ends, x1, y1, angle + spread, length * shrink, width * 0.62, depth - 1, seed * 2 + 1);
    DrawBranch(canvas, ends, x1, y1, angle - spread * 0.9, length * shrink, width * 0.62, depth - 1, seed * 2 + 2);
}

}  // namespace

Canvas FlowerPicture(int size)
{
    Canvas canvas(size, size);
    const double s = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A gravel path curving through the grass from bottom left to top right.
            const double pathCentre = s * (0.35 + 0.3 * (1 - y / s)) + s * 0.06 * std::sin(y / s * 5);
            const double pathHalf = s * (0.06 + 0.12 * (y / s));
            const double inPath = std::clamp((pathHalf - std::fabs(x - pathCentre)) / 3.0, 0.0, 1.0);
            const double grain = Noise(x, y, 6, 1) * 0.6 + Hash(x, y, 2) * 0.4;
            Colour grass = Mix({40, 95, 35}, {110, 165, 60}, grain * (0.6 + 0.4 * y / s));
            Colour gravel = Mix({150, 135, 110}, {215, 205, 180}, Noise(x, y, 3, 4) * 0.5 + Hash(x, y, 5) * 0.5);
            canvas.at(x, y) = ToRgb(Mix(grass, gravel, inPath));
        }
    struct Spot {
        double x, y, r;
        int petals;
        Colour colour;
    };
    const Spot spots[] = {
        {0.16, 0.22, 0.11, 6, {135, 60, 170}}, {0.80, 0.70, 0.14, 5, {150, 70, 190}},
        {0.22, 0.78, 0.12, 7, {110, 50, 160}}, {0.70, 0.20, 0.09, 6, {170, 90, 200}},
        {0.88, 0.40, 0.07, 5, {125, 55, 175}}, {0.08, 0.52, 0.08, 6, {160, 80, 185}},
        {0.50, 0.90, 0.06, 5, {140, 65, 180}}, {0.40, 0.12, 0.05, 7, {175, 95, 205}},
    };
    for (const Spot &f : spots)
        DrawFlower(canvas, f.x * s, f.y * s, f.r * s, f.petals, f.x * 3 + f.y, f.colour);
    return canvas;
}

Canvas TreePicture(int size)
{
    Canvas canvas(size, size);
    const double s = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double horizon = s * 0.78 + s * 0.04 * std::sin(x / s * 4);
            Colour sky = Mix({70, 130, 210}, {190, 220, 245}, y / horizon);
            const double sun = std::hypot(x - s * 0.8, y - s * 0.18) / (s * 0.25);
            sky = Mix(sky, {255, 245, 210}, 1 - sun);
            const double cloud = Noise(x, y * 2.2, 24, 8) * 0.7 + Noise(x, y, 9, 9) * 0.3;
            sky = Mix(sky, {250, 250, 252}, (cloud - 0.55) * 3);
            Colour meadow = Mix({90, 150, 60}, {50, 100, 40}, (y - horizon) / (s - horizon));
            meadow = Scale(meadow, 0.85 + 0.3 * Hash(x, y, 10));
            canvas.at(x, y) = ToRgb(y < horizon ? sky : meadow);
        }
    std::vector<Blossom> ends;
    DrawBranch(canvas, ends, s * 0.48, s * 0.86, std::numbers::pi / 2, s * 0.22, s * 0.055, 6, 1);
    for (const Blossom &b : ends) {
        const int r = int(b.radius) + 2;
        for (int y = int(b.y) - r; y <= int(b.y) + r; ++y)
            for (int x = int(b.x) - r; x <= int(b.x) + r; ++x) {
                const double d = std::hypot(x - b.x, y - b.y) / r;
                const double petal = Hash(x, y, 12);
                if (d < 1 && petal > d * 0.8) {
                    Colour pink = Mix({250, 200, 220}, {220, 90, 150}, Hash(x / 2, y / 2, 13));
                    Blend(canvas, x, y, pink, 0.9 * (1 - d * d));
                }
            }
    }
    return canvas;
}

Canvas IconPicture(int size)
{
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            canvas.at(x, y) = ToRgb(Mix({20, 40, 110}, {60, 150, 220}, double(x + y) / (2 * size)));
    DrawFlower(canvas, size / 2.0, size / 2.0, size * 0.42, 6, 0.3, {200, 90, 220});
    return canvas;
}

}  // namespace imagegen
