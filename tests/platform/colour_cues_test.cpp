// Every look that a rule asks the player to tell apart by its colour stays
// clearly apart for players who see colour differently: each picture, as the
// build draws it, is seen through the common colour-vision deficiencies
// (Machado, Oliveira and Fernandes's matrices at full severity, and no hue at
// all), and every pair must still differ by at least 10 of 255 on average
// over the whole picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vimbo {
namespace {

constexpr double kClearlyApart = 10;  // mean difference, of 255

using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
    const char* name;
    Matrix m;
};

// Linear-light RGB to what the eye sees, as linear-light RGB.
constexpr double kY_R = 0.2126, kY_G = 0.7152, kY_B = 0.0722;
const std::array<Vision, 5> kVisions{{
    {"full colour", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
    {"achromatopsia", {{{kY_R, kY_G, kY_B}, {kY_R, kY_G, kY_B}, {kY_R, kY_G, kY_B}}}},
}};

double to_linear(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double to_srgb(double l) {
    l = std::clamp(l, 0.0, 1.0);
    const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    return c * 255;
}

// A picture as the player sees it over the field's grey, three channels a pixel.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::array<double, 3>> linear;  // over the backdrop
};

constexpr double kBackdrop = 128;

Picture load(const std::string& sprite) {
    const std::string file =
        std::string(VIMBO_BINARY_DIR) + "/assets/sprites/1x/" + sprite + ".png";
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return {};
    Picture p{s->w, s->h, {}};
    p.linear.reserve(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    const double back = to_linear(kBackdrop);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const std::uint8_t* px = row + 4 * x;
            const double a = px[3] / 255.0;
            std::array<double, 3> c{};
            for (std::size_t k = 0; k < 3; ++k) c[k] = to_linear(px[k]) * a + back * (1 - a);
            p.linear.push_back(c);
        }
    }
    SDL_FreeSurface(s);
    return p;
}

// The mean difference of two pictures of one size seen through a vision, of 255.
double seen_apart(const Picture& a, const Picture& b, const Matrix& m) {
    double sum = 0;
    for (std::size_t i = 0; i < a.linear.size(); ++i) {
        for (std::size_t k = 0; k < 3; ++k) {
            const auto seen = [&](const std::array<double, 3>& c) {
                return to_srgb(m[k][0] * c[0] + m[k][1] * c[1] + m[k][2] * c[2]);
            };
            sum += std::fabs(seen(a.linear[i]) - seen(b.linear[i]));
        }
    }
    return sum / static_cast<double>(a.linear.size() * 3);
}

// The looks of one rule that the player must tell apart.
struct Rule {
    const char* what;
    std::vector<std::string> looks;
};

std::vector<Rule> rules() {
    std::vector<Rule> all{
        {"the three colours' paints",
         {"spr_colours_0", "spr_colours_1", "spr_colours_2", "spr_colours_3", "spr_colours_4"}}};
    for (int f = 0; f < 6; ++f) {  // the golden can shines across its frames
        all.push_back({"the golden can and its fake",
                       {"spr_golden_" + std::to_string(f), "spr_goldenfake_" + std::to_string(f)}});
    }
    return all;
}

void PrintTo(const Rule& rule, std::ostream* os) {
    *os << rule.what;
}

class ColourCues : public ::testing::TestWithParam<Rule> {
protected:
    void SetUp() override { IMG_Init(IMG_INIT_PNG); }
};

TEST_P(ColourCues, EveryPairStaysApartInEveryVision) {
    const Rule& rule = GetParam();
    std::vector<Picture> pictures;
    for (const auto& look : rule.looks) {
        pictures.push_back(load(look));
        ASSERT_FALSE(pictures.back().linear.empty()) << look << " could not be read";
        ASSERT_EQ(pictures.back().w, pictures.front().w) << look;
        ASSERT_EQ(pictures.back().h, pictures.front().h) << look;
    }
    for (const Vision& v : kVisions) {
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            for (std::size_t j = i + 1; j < pictures.size(); ++j) {
                const double d = seen_apart(pictures[i], pictures[j], v.m);
                EXPECT_GE(d, kClearlyApart)
                    << rule.what << ": " << rule.looks[i] << " and " << rule.looks[j]
                    << " look alike with " << v.name << " (" << d << " apart)";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ColourCues, ::testing::ValuesIn(rules()),
                         [](const ::testing::TestParamInfo<Rule>& param) {
                             std::string name;
                             for (const char ch : std::string(param.param.looks.front())) {
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             }
                             return name;
                         });

}  // namespace
}  // namespace vimbo
