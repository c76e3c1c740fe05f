#include "contentgen/ClipFilter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <vector>

#include <fmt/format.h>

namespace Contentgen {
namespace {

// Words of a drawing's path, title and keywords that keep it out, by what they stand for. A
// plural matches as well ("guns"). The lists are generous: a drawing wrongly kept out costs
// nothing, a wrong one in a picture for children costs a lot.
struct WordGroup {
  const char* why;
  std::vector<std::string_view> words;
};

const std::vector<WordGroup>& BlockedWords() {
  static const std::vector<WordGroup> groups = {
      {"a weapon", {"gun",      "pistol",  "rifle",   "revolver", "shotgun",    "sword",    "sabre",
                    "saber",    "dagger",  "knife",   "knives",   "weapon",     "bomb",     "grenade",
                    "missile",  "cannon",  "bullet",  "ammo",     "ammunition", "bayonet",  "crossbow",
                    "military", "army",    "soldier", "war",      "warship",    "tank",     "spear",
                    "axe",      "blood",   "skull",   "dead",     "death",      "zombie",   "devil",
                    "demon",    "gallows", "hunter",  "hunting",  "cartridge",  "mine",     "landmine",
                    "handgun",  "uzi",     "ak",      "machete",  "katana",     "shuriken", "nunchaku"}},
      {"nudity or a suggestive subject",
       {"nude",     "naked",     "nudity", "sexy",     "sex",       "erotic",   "bikini",
        "lingerie", "underwear", "bra",    "panties",  "pantyhose", "stocking", "stockings",
        "pinup",    "topless",   "breast", "breasts",  "boob",      "boobs",    "butt",
        "bum",      "buttocks",  "thong",  "swimsuit", "bathing",   "stripper", "seductive",
        "kiss",     "kissing",   "lips",   "woman",    "women",     "girl",     "lady",
        "man",      "men",       "boy",    "person",   "people",    "body",     "bodypart"}},
      {"alcohol, smoking or drugs",
       {"beer",   "wine",  "alcohol", "vodka",     "whisky", "whiskey",   "cocktail", "champagne", "martini",
        "liquor", "booze", "drunk",   "cigarette", "cigar",  "smoking",   "smoke",    "tobacco",   "pipe",
        "drug",   "drugs", "syringe", "pill",      "pills",  "marijuana", "cannabis"}},
      {"a brand or a logo",
       {"logo",       "logos",   "brand",     "trademark", "emblem",      "badge",     "mascot",
        "tux",        "ubuntu",  "debian",    "linux",     "gnome",       "kde",       "firefox",
        "mozilla",    "windows", "microsoft", "google",    "android",     "apple_inc", "coca",
        "cola",       "pepsi",   "mcdonalds", "nike",      "adidas",      "ford",      "ferrari",
        "volkswagen", "vw",      "bmw",       "mercedes",  "toyota",      "honda",     "porsche",
        "jeep",       "harley",  "hummer",    "lego",      "disney",      "mickey",    "pokemon",
        "pikachu",    "mario",   "sony",      "nintendo",  "playstation", "xbox",      "ipod",
        "iphone",     "ikea",    "starbucks", "heinz",     "nutella",     "wikipedia", "openclipart",
        "inkscape",   "fedora",  "python",    "java"}},
      {"letters, digits or words",
       {"text",        "letter",     "letters",    "alphabet", "abc",         "word",        "words",
        "font",        "typography", "type",       "sign",     "signs",       "signboard",   "banner",
        "poster",      "label",      "sticker",    "book",     "books",       "newspaper",   "magazine",
        "calendar",    "card",       "cards",      "menu",     "ticket",      "note",        "message",
        "caption",     "number",     "numbers",    "digit",    "digits",      "clock",       "clocks",
        "watch",       "keyboard",   "calculator", "money",    "coin",        "dollar",      "euro",
        "banknote",    "cash",       "flag",       "flags",    "map",         "shirt",       "tshirt",
        "jersey",      "plate",      "licence",    "license",  "graffiti",    "speech",      "callout",
        "price",       "tag",        "sale",       "shop",     "store",       "supermarket", "restaurant",
        "hotel",       "bank",       "school",     "police",   "hospital",    "station",     "pub",
        "bar",         "cafe",       "cinema",     "theater",  "theatre",     "scoreboard",  "score",
        "chalkboard",  "blackboard", "whiteboard", "screen",   "monitor",     "computer",    "phone",
        "telephone",   "remote",     "dice",       "domino",   "calligraphy", "kanji",       "hiragana",
        "arabic",      "chinese",    "japanese",   "greek",    "hebrew",      "cyrillic",    "icon",
        "button",      "stamp",      "postcard",   "envelope", "mail",        "letterbox",   "mailbox",
        "certificate", "diploma",    "award",      "trophy",   "medal",       "box",         "package",
        "parcel",      "tin",        "diagram",    "chart",    "graph",       "instruction", "instructions",
        "infographic", "schematic",  "scheme",     "list",     "task",        "recipe",      "receipt",
        "form",        "document",   "page",       "bottle",   "jar",         "carton",      "packet",
        "cereal",      "ketchup",    "soda"}},
      {"a religious or political symbol",
       {"church", "cross",  "crucifix", "mosque",    "temple",   "synagogue", "religion", "religious",
        "jesus",  "christ", "bible",    "koran",     "quran",    "buddha",    "angel",    "saint",
        "pope",   "nazi",   "swastika", "communist", "election", "vote",      "protest"}},
  };
  return groups;
}

// Folders never used, whatever the file: people (no person subjects), weapons, drinks for
// adults, and every folder whose drawings carry writing.
constexpr std::string_view kBlockedFolders[] = {
    "people",
    "tools/weapons",
    "food/beverages/alcohol",
    "transportation/vehicles/hummers",
    "education",
    "signs_and_symbols",
    "logos",
    "computer",
    "office",
    "recreation/religion",
    "recreation/games",
    "transportation/roadsigns",
    "transportation/aiga-symbols",
    "unsorted/duplicates",
    "special",
    "buttons",
};

// Markers of writing and of raster content in an SVG source (lower-cased): text elements, text
// converted to outlines by Inkscape (its groups keep their text ids and labels), fonts, and
// embedded bitmaps (blurred at any size, often photographs or logos).
constexpr std::string_view kWritingMarkers[] = {
    "<text",
    "<tspan",
    "<flowroot",
    "<flowpara",
    "<flowregion",
    "font-family",
    "aria-label=",
    "id=\"text",
    "id=\"flowroot",
    "id=\"tspan",
    "sodipodi:role=\"line\"",
    "inkscape:label=\"text",
    "<font",
    "<glyph",
};
constexpr std::string_view kRasterMarkers[] = {"<image", "data:image/"};

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Lower-case words (letter runs) of a text.
void AddWords(std::string_view text, std::set<std::string>& words) {
  std::string w;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      w.push_back(static_cast<char>(std::tolower(u)));
    } else if (!w.empty()) {
      words.insert(w);
      w.clear();
    }
  }
  if (!w.empty()) words.insert(w);
}

// The texts between each <tag> and </tag> of a source (its title, its keywords).
void AddTagTexts(const std::string& lower, std::string_view tag, std::set<std::string>& words) {
  const std::string open = fmt::format("<{}", tag), close = fmt::format("</{}>", tag);
  for (size_t at = lower.find(open); at != std::string::npos; at = lower.find(open, at + 1)) {
    size_t start = lower.find('>', at);
    if (start == std::string::npos) break;
    size_t end = lower.find(close, start);
    if (end == std::string::npos) break;
    AddWords(std::string_view(lower).substr(start + 1, end - start - 1), words);
  }
}

}  // namespace

std::optional<std::string> RejectReason(std::string_view relPath, std::string_view source) {
  const std::string path = Lower(relPath);
  for (std::string_view folder : kBlockedFolders)
    if (path.compare(0, folder.size(), folder) == 0 &&
        (path.size() == folder.size() || path[folder.size()] == '/'))
      return fmt::format("folder {} is not for everyone's pictures", folder);
  std::set<std::string> words;
  AddWords(path, words);
  std::string lower = Lower(source);
  std::replace(lower.begin(), lower.end(), '\'', '"');  // attributes in either quotes
  for (std::string_view marker : kWritingMarkers)
    if (lower.find(marker) != std::string::npos) return fmt::format("carries writing ({})", marker);
  for (std::string_view marker : kRasterMarkers)
    if (lower.find(marker) != std::string::npos) return "holds an embedded bitmap";
  // Titles and keywords, not descriptions: a sentence uses common words in other senses.
  for (std::string_view tag : {"dc:title", "rdf:li", "title"}) AddTagTexts(lower, tag, words);
  for (const auto& group : BlockedWords())
    for (std::string_view w : group.words) {
      const std::string word(w);
      if (words.count(word) || words.count(word + "s") || words.count(word + "es"))
        return fmt::format("{} (\"{}\")", group.why, word);
    }
  return std::nullopt;
}

bool LooksCutStraight(const Image& img) {
  const int w = img.Width(), h = img.Height();
  if (w < 8 || h < 8) return false;
  auto longestRun = [&](int n, auto solidAt) {
    int best = 0, run = 0;
    for (int i = 0; i < n; ++i) {
      run = solidAt(i) ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  };
  auto solid = [&](int x, int y) { return Image::Alpha(img.At(x, y)) > 200; };
  // A drawing's own outline meets its bounding box in a point or a short stretch; a cut meets
  // it along a good part of the side.
  const double share = 0.4;
  if (longestRun(h, [&](int y) { return solid(0, y); }) > h * share) return true;
  if (longestRun(h, [&](int y) { return solid(w - 1, y); }) > h * share) return true;
  if (longestRun(w, [&](int x) { return solid(x, 0); }) > w * share) return true;
  return false;
}

LookSignature SignatureOf(const Image& img) {
  LookSignature s;
  const int n = LookSignature::kCells;
  if (img.Empty()) return s;
  s.aspect = static_cast<double>(img.Width()) / img.Height();
  // The drawing stretched over the grid: the aspect is compared on its own.
  std::array<double, n * n> cover{}, grey{}, count{};
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const uint32_t p = img.At(x, y);
      const int cx = x * n / img.Width(), cy = y * n / img.Height();
      const size_t c = static_cast<size_t>(cy * n + cx);
      const double a = Image::Alpha(p) / 255.0;
      cover[c] += a;
      grey[c] += Luma(p) / 255.0;  // premultiplied: the drawn part's grey weighted by its cover
      count[c] += 1;
    }
  for (size_t c = 0; c < cover.size(); ++c) {
    s.cover[c] = count[c] > 0 ? static_cast<float>(cover[c] / count[c]) : 0.f;
    s.grey[c] = cover[c] > 0 ? static_cast<float>(grey[c] / cover[c]) : 0.f;
  }
  return s;
}

double LookDistance(const LookSignature& a, const LookSignature& b) {
  const int n = LookSignature::kCells;
  // Shapes of clearly different proportions never look the same.
  const double aspect = std::abs(std::log(a.aspect / b.aspect));
  auto distance = [&](bool mirrored) {
    double d = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const size_t i = static_cast<size_t>(y * n + x);
        const size_t j = static_cast<size_t>(y * n + (mirrored ? n - 1 - x : x));
        const double cover = std::abs(a.cover[i] - b.cover[j]);
        // Grey counts where both are drawn, at half weight: a recolour changes it a little.
        const double both = std::min(a.cover[i], b.cover[j]);
        d += cover + 0.5 * both * std::abs(a.grey[i] - b.grey[j]);
      }
    return d / (n * n);
  };
  return std::min(distance(false), distance(true)) + aspect * 0.5;
}

}  // namespace Contentgen
