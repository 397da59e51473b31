#include "interchange/gedcomText.h"

#include <cstdint>

#include "interchange/latinLetters.h"
#include "platform/cp437.h"

namespace rw::interchange {
namespace {

// ANSEL's combining marks, 0xE0 to 0xFE, as Unicode's (0 where none is
// assigned). ANSEL writes them before their letter, Unicode after it.
constexpr char32_t kAnselMarks[] = {0x309, 0x300, 0x301,  0x302,  0x303,  0x304, 0x306, 0x307,
                                    0x308, 0x30C, 0x30A,  0xFE20, 0xFE21, 0x315, 0x30B, 0x310,
                                    0x327, 0x328, 0x323,  0x324,  0x325,  0x333, 0x332, 0x326,
                                    0x31C, 0x32E, 0xFE22, 0xFE23, 0,      0,     0x313};

// Windows' letters and signs at 0x80 to 0x9F of a Latin-1 ("ANSI") file,
// where Latin-1 has only control characters that no text holds.
constexpr char32_t kWindowsSigns[] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                      0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};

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

bool combiningMark(char32_t cp) {
  return (cp >= 0x300 && cp < 0x370) || (cp >= 0x1AB0 && cp < 0x1B00) || (cp >= 0x1DC0 && cp < 0x1E00) ||
         (cp >= 0x20D0 && cp < 0x2100) || (cp >= 0xFE20 && cp < 0xFE30);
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
    if (combiningMark(cp)) {
      // A mark no letter of the code page has with its letter: the letter goes plain.
      if (lost) ++*lost;
      ++k;
    } else if (cp < 0x80 || (!otherScript(cp) && exactCp437(cp) >= 0)) {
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

// A value of the file as Unicode characters, letters and their marks
// composed; *unknown counts the bytes that are no character of the set.
std::u32string decoded(std::string_view text, GedcomCharset charset, int* unknown) {
  std::u32string out;
  out.reserve(text.size());
  std::u32string marks;  // ANSEL's, waiting for their letter
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (charset == GedcomCharset::utf8) {
      out.push_back(nextUtf8(text, i));
      continue;
    }
    ++i;
    if (b < 0x80) {
      out.push_back(b);
      out += marks;
      marks.clear();
    } else if (charset == GedcomCharset::ibmpc) {
      out.push_back(platform::cp437ToUnicode(b));
    } else if (charset == GedcomCharset::ascii) {
      out.push_back(b < 0xA0 ? kWindowsSigns[b - 0x80] : b);
    } else if (b >= 0xE0 && b <= 0xFE && kAnselMarks[b - 0xE0]) {
      marks.push_back(kAnselMarks[b - 0xE0]);
    } else if (b >= 0xA1 && b <= 0xC8 && kAnselSpecial[b - 0xA1]) {
      out.push_back(kAnselSpecial[b - 0xA1]);
      out += marks;
      marks.clear();
    } else if (unknown) {
      ++*unknown;
    }
  }
  if (unknown) *unknown += static_cast<int>(marks.size());  // marks without a letter
  return composedLetters(out);
}

}  // namespace

std::string gedcomTextToUtf8(std::string_view text, GedcomCharset charset) {
  std::string out;
  for (char32_t c : decoded(text, charset, nullptr)) platform::appendUtf8(out, c);
  return out;
}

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
  // Nearly every value is ASCII: it needs no decoding.
  bool plain = true;
  for (char c : text) plain = plain && static_cast<unsigned char>(c) < 0x80;
  if (plain || charset == GedcomCharset::ibmpc) {
    for (char c : text) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80)
        putCp437(out, b, lost);
      else
        out.push_back(c);  // the code page the data files keep
    }
    return out;
  }
  putAll(out, decoded(text, charset, lost), lost);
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
