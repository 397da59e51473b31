#include "interchange/gedcomText.h"

#include <cstdint>

#include "interchange/latinLetters.h"
#include "platform/cp437.h"

namespace rw::interchange {
namespace {

// ANSEL's combining marks come before their letter; the pairs that make a
// Latin-1 or Latin Extended-A letter. Any other pair keeps the plain letter.
struct AnselPair {
  unsigned char mark;
  char base;
  char32_t composed;
};
constexpr AnselPair kAnselPairs[] = {
    {0xE1, 'a', 0xE0},  {0xE1, 'e', 0xE8},  {0xE1, 'i', 0xEC},  {0xE1, 'o', 0xF2},  {0xE1, 'u', 0xF9},
    {0xE1, 'A', 0xC0},  {0xE1, 'E', 0xC8},  {0xE1, 'I', 0xCC},  {0xE1, 'O', 0xD2},  {0xE1, 'U', 0xD9},
    {0xE2, 'a', 0xE1},  {0xE2, 'c', 0x107}, {0xE2, 'e', 0xE9},  {0xE2, 'i', 0xED},  {0xE2, 'l', 0x13A},
    {0xE2, 'n', 0x144}, {0xE2, 'o', 0xF3},  {0xE2, 'r', 0x155}, {0xE2, 's', 0x15B}, {0xE2, 'u', 0xFA},
    {0xE2, 'y', 0xFD},  {0xE2, 'z', 0x17A}, {0xE2, 'A', 0xC1},  {0xE2, 'C', 0x106}, {0xE2, 'E', 0xC9},
    {0xE2, 'I', 0xCD},  {0xE2, 'L', 0x139}, {0xE2, 'N', 0x143}, {0xE2, 'O', 0xD3},  {0xE2, 'R', 0x154},
    {0xE2, 'S', 0x15A}, {0xE2, 'U', 0xDA},  {0xE2, 'Y', 0xDD},  {0xE2, 'Z', 0x179}, {0xE3, 'a', 0xE2},
    {0xE3, 'c', 0x109}, {0xE3, 'e', 0xEA},  {0xE3, 'g', 0x11D}, {0xE3, 'h', 0x125}, {0xE3, 'i', 0xEE},
    {0xE3, 'j', 0x135}, {0xE3, 'o', 0xF4},  {0xE3, 's', 0x15D}, {0xE3, 'u', 0xFB},  {0xE3, 'w', 0x175},
    {0xE3, 'y', 0x177}, {0xE3, 'A', 0xC2},  {0xE3, 'C', 0x108}, {0xE3, 'E', 0xCA},  {0xE3, 'G', 0x11C},
    {0xE3, 'H', 0x124}, {0xE3, 'I', 0xCE},  {0xE3, 'J', 0x134}, {0xE3, 'O', 0xD4},  {0xE3, 'S', 0x15C},
    {0xE3, 'U', 0xDB},  {0xE3, 'W', 0x174}, {0xE3, 'Y', 0x176}, {0xE4, 'a', 0xE3},  {0xE4, 'i', 0x129},
    {0xE4, 'n', 0xF1},  {0xE4, 'o', 0xF5},  {0xE4, 'u', 0x169}, {0xE4, 'A', 0xC3},  {0xE4, 'I', 0x128},
    {0xE4, 'N', 0xD1},  {0xE4, 'O', 0xD5},  {0xE4, 'U', 0x168}, {0xE5, 'a', 0x101}, {0xE5, 'e', 0x113},
    {0xE5, 'i', 0x12B}, {0xE5, 'o', 0x14D}, {0xE5, 'u', 0x16B}, {0xE5, 'A', 0x100}, {0xE5, 'E', 0x112},
    {0xE5, 'I', 0x12A}, {0xE5, 'O', 0x14C}, {0xE5, 'U', 0x16A}, {0xE6, 'a', 0x103}, {0xE6, 'e', 0x115},
    {0xE6, 'g', 0x11F}, {0xE6, 'i', 0x12D}, {0xE6, 'o', 0x14F}, {0xE6, 'u', 0x16D}, {0xE6, 'A', 0x102},
    {0xE6, 'E', 0x114}, {0xE6, 'G', 0x11E}, {0xE6, 'I', 0x12C}, {0xE6, 'O', 0x14E}, {0xE6, 'U', 0x16C},
    {0xE7, 'c', 0x10B}, {0xE7, 'e', 0x117}, {0xE7, 'g', 0x121}, {0xE7, 'z', 0x17C}, {0xE7, 'C', 0x10A},
    {0xE7, 'E', 0x116}, {0xE7, 'G', 0x120}, {0xE7, 'I', 0x130}, {0xE7, 'Z', 0x17B}, {0xE8, 'a', 0xE4},
    {0xE8, 'e', 0xEB},  {0xE8, 'i', 0xEF},  {0xE8, 'o', 0xF6},  {0xE8, 'u', 0xFC},  {0xE8, 'y', 0xFF},
    {0xE8, 'A', 0xC4},  {0xE8, 'E', 0xCB},  {0xE8, 'I', 0xCF},  {0xE8, 'O', 0xD6},  {0xE8, 'U', 0xDC},
    {0xE8, 'Y', 0x178}, {0xE9, 'c', 0x10D}, {0xE9, 'd', 0x10F}, {0xE9, 'e', 0x11B}, {0xE9, 'l', 0x13E},
    {0xE9, 'n', 0x148}, {0xE9, 'r', 0x159}, {0xE9, 's', 0x161}, {0xE9, 't', 0x165}, {0xE9, 'z', 0x17E},
    {0xE9, 'C', 0x10C}, {0xE9, 'D', 0x10E}, {0xE9, 'E', 0x11A}, {0xE9, 'L', 0x13D}, {0xE9, 'N', 0x147},
    {0xE9, 'R', 0x158}, {0xE9, 'S', 0x160}, {0xE9, 'T', 0x164}, {0xE9, 'Z', 0x17D}, {0xEA, 'a', 0xE5},
    {0xEA, 'u', 0x16F}, {0xEA, 'A', 0xC5},  {0xEA, 'U', 0x16E}, {0xF0, 'c', 0xE7},  {0xF0, 'g', 0x123},
    {0xF0, 'k', 0x137}, {0xF0, 'l', 0x13C}, {0xF0, 'n', 0x146}, {0xF0, 'r', 0x157}, {0xF0, 's', 0x15F},
    {0xF0, 't', 0x163}, {0xF0, 'C', 0xC7},  {0xF0, 'G', 0x122}, {0xF0, 'K', 0x136}, {0xF0, 'L', 0x13B},
    {0xF0, 'N', 0x145}, {0xF0, 'R', 0x156}, {0xF0, 'S', 0x15E}, {0xF0, 'T', 0x162}, {0xF1, 'a', 0x105},
    {0xF1, 'e', 0x119}, {0xF1, 'i', 0x12F}, {0xF1, 'u', 0x173}, {0xF1, 'A', 0x104}, {0xF1, 'E', 0x118},
    {0xF1, 'I', 0x12E}, {0xF1, 'U', 0x172},
};

// ANSEL's spacing characters from 0xA1 to 0xC8 (0 where none is assigned).
constexpr char32_t kAnselSpecial[] = {
    0x141, 0xD8,  0x110, 0xDE, 0xC6,   0x152,  0x2B9, 0xB7,   0x266D, 0xAE,  0xB1, 0x1A0, 0x1AF, 0x2BC,
    0,     0x2BB, 0x142, 0xF8, 0x111,  0xFE,   0xE6,  0x153,  0x2BA,  0x131, 0xA3, 0xF0,  0,     0x1A1,
    0x1B0, 0,     0,     0xB0, 0x2113, 0x2117, 0xA9,  0x266F, 0xBF,   0xA1,  0xDF, 0x20AC};

// The code page's own form of a character: its byte only when the byte
// shows that character (the code page's phi is not an o with stroke).
int exactCp437(char32_t cp) {
  const int c = platform::unicodeToCp437(cp);
  return c >= 32 && c != 255 && platform::cp437ToUnicode(static_cast<std::uint8_t>(c)) == cp ? c : -1;
}

void putCp437(std::string& out, char32_t cp, int* lost) {
  if (cp >= 32 && cp < 127) {  // the same in both, and nearly every character of a file
    out.push_back(static_cast<char>(cp));
    return;
  }
  if (cp == '\n') {  // the line ends of joined CONT lines
    out.push_back('\n');
    return;
  }
  if (cp < 32 || cp == 127) return;  // control characters never reach a field
  if (const int c = exactCp437(cp); c >= 0) {
    out.push_back(static_cast<char>(c));
    return;
  }
  if (cp == 0x2026) {  // an ellipsis, as three dots
    out += "...";
  } else if (cp == 0xDE || cp == 0xFE) {  // thorn: in a name, better a T than nothing
    out.push_back(cp == 0xDE ? 'T' : 't');
  } else {
    const int near = platform::nearestCp437(cp);
    out.push_back(near >= 32 && near != 255 && near < 128 ? static_cast<char>(near) : '?');
  }
  if (lost) ++*lost;
}

// Letters of scripts other than Latin, which go to Latin a word at a time
// (the code page's few Greek letters are symbols, not Greek words).
bool otherScript(char32_t cp) { return cp >= 0x370 && !(cp >= 0x2000 && cp < 0x2C00) && cp != 0xFEFF; }

// Characters into code page 437: a run of letters the code page lacks is
// written in Latin letters, with the words around it that are of the same
// kind ("Δράμα" as "Drama").
void putAll(std::string& out, const std::u32string& text, int* lost) {
  // Latin letters from the transliteration; what is still not ASCII goes the old way.
  const auto putLatin = [&out](const std::u32string& latin) {
    for (char32_t c : latin) {
      int none = 0;
      putCp437(out, c, &none);
    }
  };
  const auto ascii = [](const std::u32string& t) {
    if (t.empty()) return false;
    for (char32_t c : t)
      if (c < 32 || c >= 127) return false;
    return true;
  };
  std::size_t k = 0;
  while (k < text.size()) {
    const char32_t cp = text[k];
    if (cp < 0x80 || (!otherScript(cp) && exactCp437(cp) >= 0)) {
      putCp437(out, cp, lost);
      ++k;
    } else if (!otherScript(cp)) {
      // A Latin letter or a sign the code page lacks: o with stroke to o.
      const std::u32string latin = toLatin(std::u32string(1, cp));
      if (ascii(latin)) {
        putLatin(latin);
        if (lost) ++*lost;
      } else {
        putCp437(out, cp, lost);
      }
      ++k;
    } else {
      // A word of another script, with its combining marks, goes to Latin
      // whole, unless the code page has every letter of it (a lone alpha).
      std::size_t end = k + 1;
      while (end < text.size() && (otherScript(text[end]) || (text[end] >= 0x300 && text[end] < 0x370))) ++end;
      bool every = true;
      for (std::size_t j = k; j < end; ++j) every = every && exactCp437(text[j]) >= 0;
      if (every) {
        for (std::size_t j = k; j < end; ++j) putCp437(out, text[j], lost);
      } else {
        const std::u32string latin = toLatin(text.substr(k, end - k));
        if (latin.empty()) {
          out.append(end - k, '?');
        } else {
          putLatin(latin);
        }
        if (lost) *lost += static_cast<int>(end - k);
      }
      k = end;
    }
  }
}

// One UTF-8 character from text at i (advanced); a byte that does not start
// a valid sequence is taken as Latin-1.
char32_t nextUtf8(std::string_view text, std::size_t& i) {
  const auto b = static_cast<unsigned char>(text[i]);
  const int n = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
  if (n == 0 || i + static_cast<std::size_t>(n) >= text.size()) {
    ++i;
    return b;
  }
  char32_t cp = b & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return b;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<std::size_t>(n) + 1;
  return cp;
}

}  // namespace

std::string cp437ToUtf8Text(std::string_view cp437) {
  // Line ends stay line ends; no other control character is in a field.
  std::string out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t nl = cp437.find('\n', from);
    out += platform::cp437ToUtf8(cp437.substr(from, nl == std::string_view::npos ? cp437.npos : nl - from));
    if (nl == std::string_view::npos) return out;
    out += '\n';
    from = nl + 1;
  }
}

std::string toCp437(std::string_view text, GedcomCharset charset, int* lost) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  if (charset == GedcomCharset::utf8) {
    // Nearly every value is ASCII: it needs no decoding.
    bool plain = true;
    for (char c : text) plain = plain && static_cast<unsigned char>(c) < 0x80;
    if (!plain) {
      std::u32string chars;
      while (i < text.size()) chars.push_back(nextUtf8(text, i));
      putAll(out, chars, lost);
      return out;
    }
  }
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      putCp437(out, b, lost);
      ++i;
      continue;
    }
    if (charset == GedcomCharset::ibmpc) {
      out.push_back(static_cast<char>(b));  // the code page the data files keep
      ++i;
    } else if (charset == GedcomCharset::ascii) {
      putCp437(out, b, lost);  // as Latin-1: better a guess than nothing
      ++i;
    } else if (charset == GedcomCharset::utf8) {
      putCp437(out, nextUtf8(text, i), lost);
    } else if (b >= 0xE0) {
      // A combining mark, then its letter.
      ++i;
      if (i >= text.size()) break;
      const char base = text[i];
      char32_t composed = static_cast<unsigned char>(base);
      for (const auto& p : kAnselPairs) {
        if (p.mark == b && p.base == base) composed = p.composed;
      }
      ++i;
      if (composed < 0x80 && (static_cast<unsigned char>(base) | 0x20) >= 'a' &&
          (static_cast<unsigned char>(base) | 0x20) <= 'z' && lost)
        ++*lost;  // the mark is gone
      putCp437(out, composed, lost);
    } else if (b >= 0xA1 && b <= 0xC8 && kAnselSpecial[b - 0xA1]) {
      putCp437(out, kAnselSpecial[b - 0xA1], lost);
      ++i;
    } else {
      if (lost) ++*lost;
      ++i;
    }
  }
  return out;
}

std::string keptSpelling(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = nextUtf8(utf8, i);
    if (cp == '\n' || (cp >= 32 && cp < 127 && cp != '&')) {
      out.push_back(static_cast<char>(cp));
    } else if (const int c = exactCp437(cp); c >= 0 && cp != '&') {
      out.push_back(static_cast<char>(c));
    } else if (cp >= 32) {
      std::string hex;
      for (char32_t v = cp; v; v >>= 4) hex.insert(hex.begin(), kHex[v & 15]);
      out += "&#x" + hex + ';';
    }
  }
  return out;
}

std::string keptSpellingToUtf8(std::string_view kept) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = kept.find("&#x"); at != std::string_view::npos; at = kept.find("&#x", at + 1)) {
    const std::size_t end = kept.find(';', at);
    if (end == std::string_view::npos || end == at + 3 || end > at + 9) continue;
    char32_t cp = 0;
    bool hex = true;
    for (std::size_t k = at + 3; k < end; ++k) {
      const char c = kept[k];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      hex = hex && d >= 0;
      cp = cp * 16 + static_cast<char32_t>(d < 0 ? 0 : d);
    }
    if (!hex || cp > 0x10FFFF) continue;
    out += cp437ToUtf8Text(kept.substr(from, at - from));
    platform::appendUtf8(out, cp);
    from = end + 1;
    at = end;
  }
  return out + cp437ToUtf8Text(kept.substr(from));
}

void appendGedcomLine(std::string& out, int level, std::string_view tag, std::string_view value) {
  auto line = [&out](int lv, std::string_view t, std::string_view v) {
    out += std::to_string(lv);
    out += ' ';
    out += t;
    if (!v.empty()) {
      out += ' ';
      out += v;
    }
    out += '\n';
  };
  // Pieces of at most kGedcomValueMax bytes, cut before a byte that starts a
  // character and is not a space, after a byte that is not a space.
  auto pieces = [&](int lv, std::string_view t, std::string_view v) {
    while (v.size() > kGedcomValueMax) {
      std::size_t cut = kGedcomValueMax;
      while (cut > 1 &&
             ((static_cast<unsigned char>(v[cut]) & 0xC0) == 0x80 || v[cut] == ' ' || v[cut - 1] == ' '))
        --cut;
      if (cut <= 1) {  // all blanks or one long character run: any boundary will do
        cut = kGedcomValueMax;
        while (cut < v.size() && (static_cast<unsigned char>(v[cut]) & 0xC0) == 0x80) ++cut;
      }
      line(lv, t, v.substr(0, cut));
      lv = level + 1;
      t = "CONC";
      v = v.substr(cut);
    }
    line(lv, t, v);
  };
  std::size_t from = 0;
  bool firstLine = true;
  for (;;) {
    const std::size_t nl = value.find('\n', from);
    const std::string_view part = value.substr(from, nl == std::string_view::npos ? value.npos : nl - from);
    pieces(firstLine ? level : level + 1, firstLine ? tag : "CONT", part);
    firstLine = false;
    if (nl == std::string_view::npos) break;
    from = nl + 1;
  }
}

}  // namespace rw::interchange
