#include "keys/pinyin_line.h"

#include <platform/kernel.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Every syllable of standard Mandarin, with "v" for ü, and the interjections, the erhua "r"
// and the few dialect syllables that dictionaries spell on their own ("m", "hng", "biang").
const char kSyllables[] =
    "a ai an ang ao e ei en eng er o ou "
    "ba bai ban bang bao bei ben beng bi bia bian biang biao bie bin bing biu bo bu "
    "pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu "
    "ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu "
    "fa fan fang fei fen feng fiao fo fou fu "
    "da dai dan dang dao de dei den deng di dia dian diao die ding diu dong dou du duan dui dun "
    "duo "
    "ta tai tan tang tao te tei teng ti tian tiao tie ting tong tou tu tuan tui tun tuo "
    "na nai nan nang nao ne nei nen neng ni nia nian niang niao nie nin ning niu nong nou nu "
    "nuan nun nuo nv nve nue "
    "la lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu lo long lou lu "
    "luan lun luo lv lve lue "
    "ga gai gan gang gao ge gei gen geng ging gong gou gu gua guai guan guang gui gun guo "
    "ka kai kan kang kao ke kei ken keng kong kou ku kua kuai kuan kuang kui kun kuo "
    "ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang hui hun huo "
    "ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun "
    "qi qia qian qiang qiao qie qin qing qiong qiu qu quan que qun "
    "xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun "
    "zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang "
    "zhui zhun zhuo "
    "cha chai chan chang chao che chen cheng chi chong chou chu chua chuai chuan chuang chui "
    "chun chuo "
    "sha shai shan shang shao she shei shen sheng shi shou shu shua shuai shuan shuang shui "
    "shun shuo "
    "r ran rang rao re ren reng ri rong rou ru rua ruan rui run ruo "
    "za zai zan zang zao ze zei zen zeng zi zong zou zu zuan zui zun zuo "
    "ca cai can cang cao ce cei cen ceng ci cong cou cu cuan cui cun cuo "
    "sa sai san sang sao se sei sen seng si song sou su suan sui sun suo "
    "ya yai yan yang yao ye yi yin ying yo yong you yu yuan yue yun "
    "wa wai wan wang wei wen weng wo wu "
    "m n ng hm hng";

constexpr size_t kMaxLetters = 8;  // more than the longest syllable ("zhuang")

uint64_t Key(const char* letters, size_t length) {
    uint64_t key = 0;
    for (size_t i = 0; i < length; ++i)
        key = (key << 8) | static_cast<uint8_t>(letters[i]);
    return key;
}

// The syllables as an open-addressed hash set of their keys: every token of every candidate
// text of an English look-up is asked about, so the answer is one multiplication and, nearly
// always, one comparison. Keys are never 0 (a syllable has a letter), which marks a free slot
// and is no syllable.
class SyllableSet {
  public:
    SyllableSet() : slots_() {
        const char* p = kSyllables;
        while (*p) {
            const size_t length = strcspn(p, " ");
            Insert(Key(p, length));
            p += length;
            p += strspn(p, " ");
        }
    }

    bool Contains(uint64_t key) const {
        if (key == 0)
            return false;
        for (size_t i = Slot(key);; i = (i + 1) & kMask) {
            if (slots_[i] == key)
                return true;
            if (slots_[i] == 0)
                return false;
        }
    }

  private:
    static constexpr size_t kBits = 10;  // 1,024 slots for about 420 syllables
    static constexpr size_t kMask = (size_t{1} << kBits) - 1;

    static size_t Slot(uint64_t key) {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
    }

    void Insert(uint64_t key) {
        size_t i = Slot(key);
        while (slots_[i] != 0 && slots_[i] != key)
            i = (i + 1) & kMask;
        slots_[i] = key;
    }

    uint64_t slots_[size_t{1} << kBits];
};

const SyllableSet& Syllables() {
    static const SyllableSet syllables;
    return syllables;
}

bool IsSyllable(const char* letters, size_t length) {
    return Syllables().Contains(Key(letters, length));
}

// A letter of the pinyin line that GBK writes in two bytes, with its tone (0: none).
struct WideLetter {
    uint16_t gbk;
    char letter;
    int tone;
};
constexpr char kMiddleDot = '.';  // the letter value of "·", which is punctuation

// The GBK forms, found through the device's own conversion.
const std::vector<WideLetter>& WideLetters() {
    static const std::vector<WideLetter> table = [] {
        std::vector<WideLetter> found;
        auto add = [&found](char16_t unit, char letter, int tone) {
            char bytes[4] = {};
            BOOL usedDefault = FALSE;
            int length = WideCharToMultiByte(CP_GBK, 0, &unit, 1, bytes, 4, nullptr, &usedDefault);
            if (length != 2 || usedDefault)
                return;
            found.push_back({static_cast<uint16_t>((static_cast<uint8_t>(bytes[0]) << 8) |
                                                   static_cast<uint8_t>(bytes[1])),
                             letter, tone});
        };
        // Tones 1 to 4 of each letter; the plain letter where there is no marked form.
        struct Marked {
            const char16_t* forms;
            char letter;
        };
        static const Marked marked[] = {
            {u"āáǎà", 'a'}, {u"ēéěè", 'e'}, {u"īíǐì", 'i'},      {u"ōóǒò", 'o'},
            {u"ūúǔù", 'u'}, {u"ǖǘǚǜ", 'v'}, {u"m\u1E3Fmm", 'm'}, {u"nńňǹ", 'n'},
        };
        for (const Marked& vowel : marked) {
            for (int tone = 1; tone <= 4; ++tone) {
                if (vowel.forms[tone - 1] != static_cast<char16_t>(vowel.letter))
                    add(vowel.forms[tone - 1], vowel.letter, tone);
            }
        }
        // Letters without a tone: ü, ê (read as e), and the pinyin forms of a and g.
        add(u'ü', 'v', 0);
        add(u'ê', 'e', 0);
        add(u'\u0251', 'a', 0);
        add(u'\u0261', 'g', 0);
        add(u'·', kMiddleDot, 0);
        return found;
    }();
    return table;
}

// The wide letters by their two bytes: a row of trail bytes for each lead byte that has one
// (GBK keeps them in two rows), so that a Chinese character is told apart in one look.
class WideLetterIndex {
  public:
    WideLetterIndex() : letters_(WideLetters()), rowOfLead_() {
        for (size_t i = 0; i < letters_.size(); ++i) {
            const uint8_t lead = static_cast<uint8_t>(letters_[i].gbk >> 8);
            if (rowOfLead_[lead] == 0) {
                rows_.emplace_back();
                rows_.back().fill(0);
                rowOfLead_[lead] = static_cast<uint8_t>(rows_.size());
            }
            rows_[rowOfLead_[lead] - 1][letters_[i].gbk & 0xFF] = static_cast<uint8_t>(i + 1);
        }
    }

    const WideLetter* Find(uint8_t lead, uint8_t trail) const {
        const uint8_t row = rowOfLead_[lead];
        if (row == 0)
            return nullptr;
        const uint8_t letter = rows_[row - 1][trail];
        return letter ? &letters_[letter - 1] : nullptr;
    }

  private:
    const std::vector<WideLetter>& letters_;
    uint8_t rowOfLead_[256];  // 0: no letter has this lead byte; else its row + 1
    std::vector<std::array<uint8_t, 256>> rows_;  // the letter's place + 1; 0: none
};

const WideLetterIndex& WideLetterIndexOf() {
    static const WideLetterIndex index;
    return index;
}

const WideLetter* FindWideLetter(uint8_t lead, uint8_t trail) {
    return WideLetterIndexOf().Find(lead, trail);
}

// What a byte is to the reader of a pinyin line, from one table rather than a chain of tests:
// every token of every candidate text of an English look-up passes through it.
enum ByteClass : uint8_t {
    kOtherByte,    // a byte no token holds: a digit other than 1 to 5, a control character, 0x80
    kUpperLetter,  // A to Z
    kLowerLetter,  // a to z
    kColon,        // ':', the second half of "u:" after a u, else punctuation
    kToneDigit,    // 1 to 5
    kPunctuation,  // the other ASCII punctuation (what ispunct is in the C locale)
    kLeadByte,     // 0x81 to 0xFF: perhaps a letter GBK writes in two bytes
    kBlank,        // ' ' and '\t', which end a token
    kLineEnd,      // '\0', '\r' and '\n', which end the line
};

struct ByteClasses {
    ByteClass of[256];
    constexpr ByteClasses() : of() {
        for (int c = 0; c < 256; ++c) {
            ByteClass k = kOtherByte;
            if (c >= 'A' && c <= 'Z')
                k = kUpperLetter;
            else if (c >= 'a' && c <= 'z')
                k = kLowerLetter;
            else if (c == ':')
                k = kColon;
            else if (c >= '1' && c <= '5')
                k = kToneDigit;
            else if ((c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
                     (c >= '{' && c <= '~'))
                k = kPunctuation;
            else if (c >= 0x81)
                k = kLeadByte;
            else if (c == ' ' || c == '\t')
                k = kBlank;
            else if (c == '\0' || c == '\r' || c == '\n')
                k = kLineEnd;
            of[c] = k;
        }
    }
};
constexpr ByteClasses kByteClasses;

ByteClass ClassOf(char c) {
    return kByteClasses.of[static_cast<uint8_t>(c)];
}

struct Token {
    enum Kind { Syllable, Punctuation, End, Invalid } kind = End;
    char letters[kMaxLetters];
    size_t length = 0;
    int tone = 5;
    bool latin = false;  // Latin letters that stand for themselves ("O K", "CP")
};

// Reads the token at `p` and moves `p` past it and the blanks after it.
Token NextToken(const char*& p, const char* end) {
    Token token;
    while (p < end && ClassOf(*p) == kBlank)
        ++p;
    if (p == end || ClassOf(*p) == kLineEnd)
        return token;
    token.kind = Token::Invalid;
    bool punctuation = false, numbered = false, wide = false, lower = false;
    int tone = 0;
    for (; p < end;) {
        const uint8_t c = static_cast<uint8_t>(*p);
        const ByteClass k = kByteClasses.of[c];
        if (k >= kBlank)
            break;
        if (numbered)
            return token;  // a tone number ends the syllable
        switch (k) {
            case kUpperLetter:
            case kLowerLetter:
                if (token.length == kMaxLetters)
                    return token;
                lower = lower || k == kLowerLetter;
                token.letters[token.length++] = static_cast<char>(c | 0x20);
                ++p;
                break;
            case kColon:
                if (token.length && token.letters[token.length - 1] == 'u') {
                    token.letters[token.length - 1] = 'v';
                    wide = true;
                } else {
                    punctuation = true;
                }
                ++p;
                break;
            case kToneDigit:
                if (!token.length || tone)
                    return token;
                tone = c - '0';
                numbered = true;
                ++p;
                break;
            case kLeadByte: {
                if (end - p < 2)
                    return token;
                const WideLetter* letter = FindWideLetter(c, static_cast<uint8_t>(p[1]));
                if (!letter)
                    return token;
                p += 2;
                if (letter->letter == kMiddleDot) {
                    punctuation = true;
                    break;
                }
                if (token.length == kMaxLetters || (letter->tone && tone))
                    return token;
                token.letters[token.length++] = letter->letter;
                if (letter->tone)
                    tone = letter->tone;
                break;
            }
            case kPunctuation:
                punctuation = true;
                ++p;
                break;
            default:
                return token;
        }
    }
    while (p < end && ClassOf(*p) == kBlank)
        ++p;
    if (punctuation) {
        if (!token.length)
            token.kind = Token::Punctuation;
        return token;  // letters mixed with punctuation are no syllable
    }
    token.kind = Token::Syllable;
    token.tone = tone ? tone : 5;
    token.latin = !tone && !wide && (token.length == 1 || !lower);
    return token;
}

bool IsSyllable(const Token& token) {
    return token.latin || IsSyllable(token.letters, token.length);
}

}  // namespace

bool PinyinLineBeginsWith(std::string_view letters, const std::vector<PinyinToneMark>& tones,
                          const char* text, const char* end, size_t* lineLetters) {
    const char* p = text;
    size_t matched = 0;  // letters of the query found so far
    size_t nextTone = 0;
    size_t read = 0;  // letters of the line read so far
    for (;;) {
        const Token token = NextToken(p, end);
        if (token.kind == Token::End) {
            if (matched != letters.size())
                return false;
            if (lineLetters)
                *lineLetters = read;
            return true;
        }
        if (token.kind == Token::Invalid)
            return false;
        if (token.kind == Token::Punctuation)
            continue;
        if (matched < letters.size()) {
            const size_t compared = std::min(token.length, letters.size() - matched);
            if (memcmp(token.letters, letters.data() + matched, compared) != 0)
                return false;
            const size_t syllableEnd = matched + token.length;
            for (; nextTone < tones.size() && tones[nextTone].end <= syllableEnd; ++nextTone) {
                if (tones[nextTone].end != syllableEnd || tones[nextTone].tone != token.tone)
                    return false;
            }
            matched += compared;
        }
        // The rest of the line must be pinyin too, or the text does not begin with pinyin.
        if (!IsSyllable(token))
            return false;
        read += token.length;
    }
}

bool ReadPinyinLine(const char* text, const char* end, std::vector<PinyinSyllable>& syllables) {
    syllables.clear();
    const char* p = text;
    for (;;) {
        const Token token = NextToken(p, end);
        if (token.kind == Token::End)
            return true;
        if (token.kind == Token::Invalid || (token.kind == Token::Syllable && !IsSyllable(token)))
            return false;
        if (token.kind == Token::Syllable)
            syllables.push_back({std::string(token.letters, token.length), token.tone});
    }
}

bool ReadPinyinTones(const char* text, const char* end, std::vector<PinyinToneSpan>& spans) {
    spans.clear();
    const char* p = text;
    for (;;) {
        const char* begin = p;
        while (begin < end && (*begin == ' ' || *begin == '\t'))
            ++begin;
        const Token token = NextToken(p, end);
        if (token.kind == Token::End)
            return true;
        if (token.kind == Token::Invalid || (token.kind == Token::Syllable && !IsSyllable(token))) {
            spans.clear();
            return false;
        }
        if (token.kind != Token::Syllable || token.latin)
            continue;
        const char* last = p;
        while (last > begin && (last[-1] == ' ' || last[-1] == '\t'))
            --last;
        spans.push_back(
            {static_cast<size_t>(begin - text), static_cast<size_t>(last - text), token.tone});
    }
}

// The same rule as ReadPinyinLine's, read in one pass without tokens: English look-up asks it of
// the first line of every text it reads, and ReadPinyinLine stays the rule it is checked by.
bool IsPinyinLine(const char* text, const char* end) {
    const SyllableSet& syllables = Syllables();
    const WideLetterIndex& wideLetters = WideLetterIndexOf();
    const char* p = text;
    for (;;) {
        while (p < end && ClassOf(*p) == kBlank)
            ++p;
        if (p == end || ClassOf(*p) == kLineEnd)
            return true;
        uint64_t key = 0;  // the letters so far, as Key makes them
        size_t length = 0;
        bool punctuation = false, numbered = false, wide = false, lower = false;
        int tone = 0;
        while (p < end) {
            const uint8_t c = static_cast<uint8_t>(*p);
            const ByteClass k = kByteClasses.of[c];
            if (k >= kBlank)
                break;
            if (numbered)
                return false;  // a tone number ends the syllable
            switch (k) {
                case kUpperLetter:
                case kLowerLetter:
                    if (length == kMaxLetters)
                        return false;
                    lower = lower || k == kLowerLetter;
                    key = key << 8 | (c | 0x20);
                    ++length;
                    ++p;
                    break;
                case kColon:
                    if (length && (key & 0xFF) == 'u') {
                        key = (key & ~uint64_t{0xFF}) | 'v';
                        wide = true;
                    } else {
                        punctuation = true;
                    }
                    ++p;
                    break;
                case kToneDigit:
                    if (!length || tone)
                        return false;
                    tone = c - '0';
                    numbered = true;
                    ++p;
                    break;
                case kLeadByte: {
                    if (end - p < 2)
                        return false;
                    const WideLetter* letter = wideLetters.Find(c, static_cast<uint8_t>(p[1]));
                    if (!letter)
                        return false;
                    p += 2;
                    if (letter->letter == kMiddleDot) {
                        punctuation = true;
                        break;
                    }
                    if (length == kMaxLetters || (letter->tone && tone))
                        return false;
                    key = key << 8 | static_cast<uint8_t>(letter->letter);
                    ++length;
                    if (letter->tone)
                        tone = letter->tone;
                    break;
                }
                case kPunctuation:
                    punctuation = true;
                    ++p;
                    break;
                default:
                    return false;
            }
        }
        if (punctuation) {
            if (length)
                return false;  // letters mixed with punctuation are no syllable
            continue;
        }
        const bool latin = !tone && !wide && (length == 1 || !lower);
        if (!latin && !syllables.Contains(key))
            return false;
    }
}
