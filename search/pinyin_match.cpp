/*
 * Reads a line of pinyin token by token and compares it with a pinyin query. NextToken does the
 * reading for the matching and the line-reading functions: it turns tone marks, tone numbers and
 * the spellings of ü into plain lower-case letters, with v for ü, plus a tone from 1 to 5.
 * IsSyllable then checks the letters against a table of syllables. PinyinQuery::Parse brings the
 * typed text into the same form, which lets Matches compare bytes. The lookup tables are built on
 * first use and only read afterwards.
 */
#include "search/pinyin_match.h"

#include <platform.h>

#include <algorithm>
#include <cctype>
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

// Packs the letters into one number, eight bits each with the first on top, so "ba" becomes
// 0x6261. kMaxLetters (8) letters fill the 64 bits exactly; a ninth would push the first one out.
uint64_t Key(const char* letters, size_t length) {
    uint64_t key = 0;
    for (size_t i = 0; i < length; ++i)
        key = (key << 8) | static_cast<uint8_t>(letters[i]);
    return key;
}

const std::vector<uint64_t>& SyllableKeys() {
    static const std::vector<uint64_t> keys = [] {
        std::vector<uint64_t> sorted;
        const char* p = kSyllables;
        while (*p) {
            size_t length = strcspn(p, " ");
            sorted.push_back(Key(p, length));
            p += length;
            p += strspn(p, " ");
        }
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }();
    return keys;
}

bool IsSyllable(const char* letters, size_t length) {
    const std::vector<uint64_t>& keys = SyllableKeys();
    return std::binary_search(keys.begin(), keys.end(), Key(letters, length));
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
            // A letter that the code page lacks or turns into a single byte is left out;
            // FindWideLetter then does not find it and NextToken reports its token as invalid.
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
                // The position in forms gives the tone. A plain letter there marks a tone without
                // a form of its own: the row for n offers tones 2 to 4, the row for m only tone 2.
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

const WideLetter* FindWideLetter(uint8_t lead, uint8_t trail) {
    const uint16_t code = static_cast<uint16_t>((lead << 8) | trail);
    for (const WideLetter& letter : WideLetters()) {
        if (letter.gbk == code)
            return &letter;
    }
    return nullptr;
}

// The zero byte counts as a line end because `end` may lie far beyond the text, as when a search
// passes the end of the mapped content file.
bool EndsLine(char c) {
    return c == '\0' || c == '\r' || c == '\n';
}
bool EndsToken(char c) {
    return EndsLine(c) || c == ' ' || c == '\t';
}

// Only the first `length` letters are set, with no zero byte after them. Tone 5 also stands for a
// syllable without any mark or number.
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
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p == end || EndsLine(*p))
        return token;
    // Invalid until the whole token has been read, so the returns inside the loop report a token
    // that is not pinyin.
    token.kind = Token::Invalid;
    bool punctuation = false, numbered = false, wide = false, lower = false;
    int tone = 0;
    for (; p < end && !EndsToken(*p);) {
        const uint8_t c = static_cast<uint8_t>(*p);
        // "ni3 hao3" is two tokens, while "ni3hao3" fails here at the h.
        if (numbered)
            return token;  // a tone number ends the syllable
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            if (token.length == kMaxLetters)
                return token;
            lower = lower || c >= 'a';
            token.letters[token.length++] = static_cast<char>(c | 0x20);
            ++p;
        } else if (c == ':' && token.length && token.letters[token.length - 1] == 'u') {
            // "lu:4" becomes the letters "lv" with tone 4. Setting wide keeps a spelling such as
            // "LU:" from passing as Latin capitals.
            token.letters[token.length - 1] = 'v';
            wide = true;
            ++p;
        } else if (c >= '1' && c <= '5') {
            // A tone needs a letter before it and may be given only once, by mark or by number.
            if (!token.length || tone)
                return token;
            tone = c - '0';
            numbered = true;
            ++p;
        } else if (c >= 0x81 && end - p >= 2) {
            // Two-byte characters outside the table, such as Chinese characters, make the token
            // invalid, which tells a line of Chinese text from pinyin.
            const WideLetter* letter = FindWideLetter(c, static_cast<uint8_t>(p[1]));
            if (!letter)
                return token;
            p += 2;
            if (letter->letter == kMiddleDot) {
                punctuation = true;
                continue;
            }
            if (token.length == kMaxLetters || (letter->tone && tone))
                return token;
            token.letters[token.length++] = letter->letter;
            if (letter->tone)
                tone = letter->tone;
        } else if (c < 0x80 && ispunct(c)) {
            punctuation = true;
            ++p;
        } else {
            return token;
        }
    }
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (punctuation) {
        if (!token.length)
            token.kind = Token::Punctuation;
        return token;  // letters mixed with punctuation are no syllable
    }
    token.kind = Token::Syllable;
    token.tone = tone ? tone : 5;
    // Without a tone, a single letter or a word all in capitals counts as Latin: "CP" and "a" do,
    // "Ma" and "mā" do not.
    token.latin = !tone && !wide && (token.length == 1 || !lower);
    return token;
}

bool IsSyllable(const Token& token) {
    return token.latin || IsSyllable(token.letters, token.length);
}

}  // namespace

// Drops blanks and joins the letters, noting each tone with the count of letters before it: "ni3
// hao3" gives "nihao" with tone 3 at 2 and tone 3 at 5. A syllable typed without a number matches
// any tone. `error` is set only on failure.
std::optional<PinyinQuery> PinyinQuery::Parse(std::u16string_view text, std::string& error) {
    PinyinQuery query;
    bool afterLetter = false;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\t')
            continue;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            query.letters_ += static_cast<char>(c | 0x20);
        } else if (c == u'ü' || c == u'Ü') {
            query.letters_ += 'v';
        } else if (c == u':' && afterLetter && query.letters_.back() == 'u') {
            query.letters_.back() = 'v';
        } else if (c >= u'1' && c <= u'5' && afterLetter) {
            query.tones_.push_back({query.letters_.size(), c - u'0'});
            // A second number straight after is refused, so "ni33" fails; "ni 3" passes, as blanks
            // leave afterLetter as it was.
            afterLetter = false;
            continue;
        } else {
            error =
                "the pinyin may hold only letters, ü or u:, spaces, and tone numbers 1 to 5 "
                "after a syllable";
            return std::nullopt;
        }
        afterLetter = true;
    }
    if (query.letters_.empty()) {
        error = "the pinyin is empty";
        return std::nullopt;
    }
    return query;
}

// The query must be the beginning of the line's letters, wherever the syllables divide, and may
// stop inside a syllable: "niha" fits "nǐ hǎo", taking ni whole and two letters of hao. The line
// is still read to its end, so a later word that is not pinyin makes the answer false.
bool PinyinQuery::Matches(const char* text, const char* end) const {
    const char* p = text;
    size_t matched = 0;  // letters of the query found so far
    size_t nextTone = 0;
    for (;;) {
        const Token token = NextToken(p, end);
        if (token.kind == Token::End)
            return matched == letters_.size();
        if (token.kind == Token::Invalid)
            return false;
        if (token.kind == Token::Punctuation)
            continue;
        if (matched < letters_.size()) {
            const size_t compared = std::min(token.length, letters_.size() - matched);
            if (memcmp(token.letters, letters_.data() + matched, compared) != 0)
                return false;
            const size_t syllableEnd = matched + token.length;
            // A tone must stand where a syllable of the line ends and equal that syllable's tone.
            // "xi1an1" fits "xī ān" but not "xiān", whose syllable ends at 4 while the first tone
            // stands at 2.
            for (; nextTone < tones_.size() && tones_[nextTone].end <= syllableEnd; ++nextTone) {
                if (tones_[nextTone].end != syllableEnd || tones_[nextTone].tone != token.tone)
                    return false;
            }
            matched += compared;
        }
        // The rest of the line must be pinyin too, or the text does not begin with pinyin.
        if (!IsSyllable(token))
            return false;
    }
}

// An empty line counts as pinyin without syllables. Punctuation is accepted but not stored; Latin
// letters are stored with tone 5. After false, `syllables` may still hold what was read before the
// fault.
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

// Gives byte offsets from `text` with the end exclusive: "ni3 hao3" gives 0 to 3 and 4 to 8, both
// with tone 3. Unlike ReadPinyinLine, it leaves nothing in the vector on false.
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
        // NextToken has also passed the blanks after the token; they are taken off again here.
        const char* last = p;
        while (last > begin && (last[-1] == ' ' || last[-1] == '\t'))
            --last;
        spans.push_back(
            {static_cast<size_t>(begin - text), static_cast<size_t>(last - text), token.tone});
    }
}

bool IsPinyinLine(const char* text, const char* end) {
    const char* p = text;
    for (;;) {
        const Token token = NextToken(p, end);
        if (token.kind == Token::End)
            return true;
        if (token.kind == Token::Invalid || (token.kind == Token::Syllable && !IsSyllable(token)))
            return false;
    }
}
