// Tile and icon artwork. Every tile is shaded per sample from signed distances (rounded
// block, pipe arms, hub), supersampled, then turned into straight alpha with the colour
// under transparent texels bled outwards so filtered, scaled drawing shows no dark fringe.
#include "tile_art.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

struct Rgb {
    double r, g, b;
};

// Premultiplied colour.
struct Paint {
    double r = 0, g = 0, b = 0, a = 0;
};

Rgb Hex(unsigned v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

double SmoothStep(double e0, double e1, double x) {
    double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Paints `colour` with coverage `alpha` over `below`.
Paint Over(Paint below, Rgb colour, double alpha) {
    return {colour.r * alpha + below.r * (1 - alpha), colour.g * alpha + below.g * (1 - alpha),
            colour.b * alpha + below.b * (1 - alpha), alpha + below.a * (1 - alpha)};
}

// Signed distance to an axis-aligned rounded box centred on the origin.
double RoundBoxDistance(double x, double y, double halfW, double halfH, double radius) {
    double qx = std::abs(x) - halfW + radius;
    double qy = std::abs(y) - halfH + radius;
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

struct Palette {
    Rgb blockEdge, blockRim, blockFace, blockCentre;
    Rgb pipeDark, pipeMid, pipeLight;
    Rgb glow;
    double glowAlpha;
};

Palette PaletteFor(Look look) {
    switch (look) {
        case Look::Marked:
            return {Hex(0x9A5B12), Hex(0xFFE9A0), Hex(0xF4BE3A), Hex(0xFFD867),
                    Hex(0x2A2118), Hex(0x6B5232), Hex(0xE8D2A6), Hex(0xFFE58A), 0.0};
        case Look::Hover:
            return {Hex(0x5FB8E8), Hex(0xE2F7FF), Hex(0xF7F4EC), Hex(0xFFFEF9),
                    Hex(0x1E2A36), Hex(0x56708A), Hex(0xE4F1FA), Hex(0xD8F4FF), 0.95};
        case Look::Rest:
        default:
            return {Hex(0x7C7160), Hex(0xF3EDDF), Hex(0xDCD3C0), Hex(0xE6DECD),
                    Hex(0x1E2A36), Hex(0x4A6072), Hex(0xC9DCE8), Hex(0x000000), 0.0};
    }
}

// Tile geometry in cell pixels (cell is 64x64, centre at 32,32).
constexpr double kCentre = 32.0;
constexpr double kBlockHalf = 29.0;    // leaves a 3 px margin to the cell edge
constexpr double kBlockRadius = 10.0;
constexpr double kPipeHalf = 7.5;      // pipe is 15 px wide
constexpr double kHubRadius = 10.0;    // joint where several arms meet
constexpr double kKnobRadius = 12.5;   // cap on a tile with a single opening
constexpr double kCollarHalf = 9.5;    // coupling ring where a pipe leaves the cell
constexpr double kCollarLength = 5.0;  // from the cell edge inwards
constexpr double kGlowReach = 2.0;     // hover glow outside the block, stays inside the margin

struct PipeHit {
    double distance; // signed distance to the whole pipe shape
    double across;   // 0 on the axis of the topmost piece, 1 at its rim
    bool onKnob;
    bool onCollar;
};

// Finds the visible pipe piece at (x, y): arms, collars and hub are treated as round
// bodies with heights, and the highest one wins, as if lit from the viewer.
PipeHit HitPipe(double x, double y, int mask) {
    const double dx = x - kCentre, dy = y - kCentre;
    int openings = 0;
    for (int bit = 0; bit < 4; ++bit) openings += (mask >> bit) & 1;
    const bool single = openings == 1;

    PipeHit hit{1e9, 1.0, false, false};
    double bestHeight = -1.0;
    auto consider = [&](double distance, double across, double radius, bool knob, bool collar) {
        hit.distance = std::min(hit.distance, distance);
        if (distance > 0.5) return;
        double s = Clamp01(across);
        double height = radius * std::sqrt(std::max(0.0, 1 - s * s));
        if (height > bestHeight) {
            bestHeight = height;
            hit.across = s;
            hit.onKnob = knob;
            hit.onCollar = collar;
        }
    };

    // Arms: (axis x, axis y) direction towards each open side.
    const struct { int bit; double ux, uy; } arms[] = {{8, 0, -1}, {4, 0, 1}, {2, -1, 0}, {1, 1, 0}};
    for (const auto& arm : arms) {
        if (!(mask & arm.bit)) continue;
        double along = dx * arm.ux + dy * arm.uy;   // 0 at centre, 32 at the cell edge
        double side = std::abs(dx * arm.uy - dy * arm.ux);
        // Arm runs from the centre to past the cell edge so edge texels are fully covered.
        // Euclidean box distances keep the contact shadow round at corners.
        const double armEnd = 34.0;
        double armDistance = RoundBoxDistance(along - armEnd / 2, side, armEnd / 2, kPipeHalf, 0.0);
        consider(armDistance, side / kPipeHalf, kPipeHalf, false, false);
        const double collarStart = 32.0 - kCollarLength;
        double collarDistance = RoundBoxDistance(along - (collarStart + armEnd) / 2, side,
                                                 (armEnd - collarStart) / 2, kCollarHalf, 0.0);
        consider(collarDistance, side / kCollarHalf, kCollarHalf, false, true);
    }
    double r = std::hypot(dx, dy);
    double hubRadius = single ? kKnobRadius : kHubRadius;
    consider(r - hubRadius, r / hubRadius, hubRadius, single, false);
    return hit;
}

Rgb ShadePipe(const PipeHit& hit, const Palette& pal) {
    double s = hit.across;
    // Round body lit from the front: dark rim, mid body, bright strip along the axis.
    Rgb c = Mix(pal.pipeDark, pal.pipeMid, SmoothStep(1.0, 0.55, s));
    c = Mix(c, pal.pipeLight, 0.75 * SmoothStep(0.42, 0.0, s));
    if (hit.onCollar) {
        c = Mix(c, pal.pipeMid, 0.25);
    }
    if (hit.onKnob) {
        // Cap: a dark groove ring around a bright, slightly domed top.
        double groove = SmoothStep(0.12, 0.0, std::abs(s - 0.62));
        c = Mix(c, pal.pipeDark, 0.85 * groove);
        c = Mix(c, pal.pipeLight, 0.35 * SmoothStep(0.5, 0.1, s));
    }
    return c;
}

Rgb ShadeBlock(double x, double y, double blockDistance, double pipeDistance, const Palette& pal) {
    double depth = -blockDistance; // px inside the block outline
    double r = std::hypot(x - kCentre, y - kCentre);
    Rgb face = Mix(pal.blockFace, pal.blockCentre, SmoothStep(26.0, 4.0, r));
    Rgb c = Mix(pal.blockEdge, pal.blockRim, SmoothStep(0.4, 2.2, depth));
    c = Mix(c, face, SmoothStep(2.6, 6.5, depth));
    // Soft contact shadow around the pipe, the same on every side.
    double shade = 1.0 - 0.28 * SmoothStep(4.5, 0.0, pipeDistance);
    return Scale(c, shade);
}

// Shades one sample of tile `code` in look `look`; (x, y) in cell pixels, `aa` is the
// width in cell pixels over which an edge goes from covered to uncovered.
Paint ShadeTile(double x, double y, int code, Look look, double aa) {
    const Palette pal = PaletteFor(look);
    const int mask = OpeningMask(code);
    auto coverage = [aa](double distance) { return Clamp01(0.5 - distance / aa); };

    Paint out;
    double blockDistance = RoundBoxDistance(x - kCentre, y - kCentre, kBlockHalf, kBlockHalf, kBlockRadius);
    if (pal.glowAlpha > 0 && blockDistance > 0) {
        double g = Clamp01(1.0 - blockDistance / kGlowReach);
        out = Over(out, pal.glow, pal.glowAlpha * g * g);
    }
    PipeHit pipe = HitPipe(x, y, mask);
    out = Over(out, ShadeBlock(x, y, blockDistance, pipe.distance, pal), coverage(blockDistance));
    out = Over(out, ShadePipe(pipe, pal), coverage(pipe.distance));
    return out;
}

constexpr int kSamples = 4; // per axis, per texel

// Straight-alpha conversion of a premultiplied region, then colour bleeding into the
// fully transparent texels from their visible neighbours, one ring per pass. Neighbours
// count by their alpha, so a faint glow texel doesn't tint the colour next to a solid pipe.
void Finish(const std::vector<Paint>& paint, Image& image, int x0, int y0, int w, int h) {
    std::vector<int> weight(static_cast<std::size_t>(w) * h, 0); // 0 = not filled yet
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Paint& p = paint[static_cast<std::size_t>(y) * w + x];
            std::uint8_t* texel = image.At(x0 + x, y0 + y);
            int alpha = static_cast<int>(std::lround(Clamp01(p.a) * 255.0));
            if (alpha == 0) {
                texel[0] = texel[1] = texel[2] = texel[3] = 0;
                continue;
            }
            double ch[3] = {p.r / p.a, p.g / p.a, p.b / p.a};
            for (int i = 0; i < 3; ++i) texel[i] = static_cast<std::uint8_t>(std::lround(Clamp01(ch[i]) * 255.0));
            // The game's loader keys exactly opaque black out; keep the darkest shade just above it.
            if (texel[0] == 0 && texel[1] == 0 && texel[2] == 0) texel[0] = texel[1] = texel[2] = 1;
            texel[3] = static_cast<std::uint8_t>(alpha);
            weight[static_cast<std::size_t>(y) * w + x] = alpha;
        }
    }
    for (;;) {
        std::vector<std::size_t> ring;
        std::vector<std::uint8_t> colours;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (weight[static_cast<std::size_t>(y) * w + x]) continue;
                long sum[3] = {0, 0, 0}, total = 0;
                for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny) {
                    for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                        const int k = weight[static_cast<std::size_t>(ny) * w + nx];
                        if (!k) continue;
                        const std::uint8_t* n = image.At(x0 + nx, y0 + ny);
                        for (int i = 0; i < 3; ++i) sum[i] += static_cast<long>(n[i]) * k;
                        total += k;
                    }
                }
                if (total == 0) continue;
                ring.push_back(static_cast<std::size_t>(y) * w + x);
                for (int i = 0; i < 3; ++i) colours.push_back(static_cast<std::uint8_t>((sum[i] + total / 2) / total));
            }
        }
        if (ring.empty()) break;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            weight[ring[i]] = 1; // bled colour, weakest source for the next ring
            std::uint8_t* texel = image.At(x0 + static_cast<int>(ring[i] % w), y0 + static_cast<int>(ring[i] / w));
            texel[0] = colours[i * 3];
            texel[1] = colours[i * 3 + 1];
            texel[2] = colours[i * 3 + 2];
            texel[3] = 0;
        }
    }
}

// Draws one tile at `factor` texels per cell pixel: the shapes are the same, sampled
// finer, so a larger sheet is the same art at its own resolution, not a stretched copy.
void DrawTile(Image& sheet, int code, Look look, int factor) {
    const int size = kTileSize * factor;
    const int cellX = (code % kSheetColumns) * size;
    const int cellY = (code / kSheetColumns + static_cast<int>(look)) * size;
    std::vector<Paint> paint(static_cast<std::size_t>(size) * size);
    const double step = 1.0 / kSamples;
    const double perTexel = factor;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Paint sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    Paint p = ShadeTile((x + (sx + 0.5) * step) / perTexel, (y + (sy + 0.5) * step) / perTexel,
                                        code, look, step / perTexel);
                    sum.r += p.r; sum.g += p.g; sum.b += p.b; sum.a += p.a;
                }
            }
            const double n = kSamples * kSamples;
            paint[static_cast<std::size_t>(y) * size + x] = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        }
    }
    Finish(paint, sheet, cellX, cellY, size, size);
}

} // namespace

Image DrawSheet(int factor) {
    // All texels start as (0,0,0,0): unused cells stay so.
    Image sheet(kSheetWidth * factor, kSheetHeight * factor);
    // Tiles touch disjoint texels, so they are drawn side by side on every core; the
    // bytes do not depend on the order.
    const Look looks[] = {Look::Rest, Look::Marked, Look::Hover};
    const int jobs = 3 * kTileCodes;
    std::atomic<int> next{0};
    auto work = [&] {
        for (int job = next++; job < jobs; job = next++) {
            DrawTile(sheet, job % kTileCodes, looks[job / kTileCodes], factor);
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < std::min<unsigned>(cores, jobs); ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    // Rows below the last band belong to no look; keep them opaque black.
    for (int y = 6 * kTileSize * factor; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            std::uint8_t* texel = sheet.At(x, y);
            texel[0] = texel[1] = texel[2] = 0;
            texel[3] = 255;
        }
    }
    return sheet;
}

// The icon: four tiles in a 2x2 square whose pipes link into a closed loop.
Image DrawIcon(int size) {
    Image icon(size, size);
    const int codes[2][2] = {{4, 5}, {8, 9}}; // down+right, down+left / up+right, up+left
    const double unitsPerPixel = 2.0 * kTileSize / size;
    const double step = unitsPerPixel / kSamples;
    std::vector<Paint> paint(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Paint sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    double u = (x + (sx + 0.5) / kSamples) * unitsPerPixel;
                    double v = (y + (sy + 0.5) / kSamples) * unitsPerPixel;
                    int col = std::min(1, static_cast<int>(u / kTileSize));
                    int row = std::min(1, static_cast<int>(v / kTileSize));
                    Paint p = ShadeTile(u - col * kTileSize, v - row * kTileSize, codes[row][col], Look::Marked, step);
                    sum.r += p.r; sum.g += p.g; sum.b += p.b; sum.a += p.a;
                }
            }
            const double n = kSamples * kSamples;
            paint[static_cast<std::size_t>(y) * size + x] = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        }
    }
    Finish(paint, icon, 0, 0, size, size);
    return icon;
}
