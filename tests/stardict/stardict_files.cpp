/*
 * Builds a StarDict dictionary in memory as the bytes of its four files and writes them to a
 * folder, plain or compressed. StarDict::Make() derives the .dict, .idx, .syn and .ifo strings in
 * that order, since the .idx needs the block offsets and the .ifo states the size of the .idx.
 * Write() takes these strings as they are, so a test can damage them between the two calls; a
 * second Make() would undo the damage. Gzip() wraps the raw data from Deflate() in a header and
 * trailer, and for dictzip adds the chunk sizes Deflate() collected.
 */
#include "stardict_files.h"

#include <zlib.h>

#include <stdexcept>

#include "test_files.h"

namespace sdtest {

namespace {

std::string LittleEndian16(uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

std::string LittleEndian32(uint32_t value) {
    return LittleEndian16(value & 0xFFFF) + LittleEndian16(value >> 16);
}

// Raw deflate data of `data`, fully flushed after every `chunkLength` bytes; the compressed
// size of each chunk goes to `chunkSizes`.
std::string Deflate(const std::string& data, size_t chunkLength, std::vector<size_t>& chunkSizes) {
    z_stream stream{};
    // Negative window bits give raw deflate data without zlib's own header and trailer, as Gzip()
    // writes the gzip ones itself.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out;
    size_t step = chunkLength ? chunkLength : data.size() + 1;
    // Runs once for empty data too, so that the stream still gets its end mark. 130 bytes in
    // chunks of 64 are taken as 64, 64 and 2.
    for (size_t at = 0; at < data.size() || at == 0; at += step) {
        size_t take = std::min(step, data.size() - at);
        bool last = at + take >= data.size();
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + at));
        stream.avail_in = static_cast<uInt>(take);
        size_t before = out.size();
        int result;
        // A filled buffer may mean that more output is waiting, so the loop goes on until deflate
        // leaves room in it, and for the last chunk until the stream has ended.
        do {
            char buffer[4096];
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            // A full flush forgets the earlier data, so each chunk can be inflated without those
            // before it.
            result = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
        chunkSizes.push_back(out.size() - before);
        if (last)
            break;
    }
    deflateEnd(&stream);
    return out;
}

}  // namespace

std::string BigEndian32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16 & 0xFF),
            static_cast<char>(value >> 8 & 0xFF), static_cast<char>(value & 0xFF)};
}

std::string BigEndian64(uint64_t value) {
    return BigEndian32(static_cast<uint32_t>(value >> 32)) +
           BigEndian32(static_cast<uint32_t>(value));
}

std::string Field(char type, const std::string& data) {
    // Upper-case types carry a length and may hold zero bytes; the others end at their first zero.
    // Field('W', "wav") is 8 bytes, Field('m', "first") is 7.
    if (type >= 'A' && type <= 'Z')
        return std::string(1, type) + BigEndian32(static_cast<uint32_t>(data.size())) + data;
    return std::string(1, type) + data + std::string(1, '\0');
}

std::string SameTypeFields(const std::string& sequence, const std::vector<std::string>& data) {
    std::string out;
    for (size_t i = 0; i < sequence.size(); ++i) {
        bool last = i + 1 == sequence.size();
        bool upper = sequence[i] >= 'A' && sequence[i] <= 'Z';
        // The last field needs neither length nor zero byte, as the word's data size ends it: "tm"
        // with "/t/" and "meaning" gives /t/, a zero byte, meaning.
        if (upper && !last)
            out += BigEndian32(static_cast<uint32_t>(data.at(i).size()));
        out += data.at(i);
        if (!upper && !last)
            out += '\0';
    }
    return out;
}

std::string Gzip(const std::string& data, size_t chunkLength) {
    std::vector<size_t> chunkSizes;
    std::string deflated = Deflate(data, chunkLength, chunkSizes);
    std::string header = "\x1F\x8B\x08";
    std::string extra;
    if (chunkLength) {
        // "RA": version 1, chunk length, chunk count, then each chunk's compressed size.
        std::string table = LittleEndian16(1) + LittleEndian16(static_cast<uint32_t>(chunkLength)) +
                            LittleEndian16(static_cast<uint32_t>(chunkSizes.size()));
        // Stored in 16 bits, like the chunk length and count, so each must stay below 65536. Three
        // chunks make a table of 12 bytes.
        for (size_t size : chunkSizes)
            table += LittleEndian16(static_cast<uint32_t>(size));
        extra = "RA" + LittleEndian16(static_cast<uint32_t>(table.size())) + table;
    }
    header += static_cast<char>(extra.empty() ? 0 : 4);  // FEXTRA
    header += LittleEndian32(0) + std::string(1, '\x02') + std::string(1, '\x03');
    if (!extra.empty())
        header += LittleEndian16(static_cast<uint32_t>(extra.size())) + extra;
    uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    return header + deflated + LittleEndian32(static_cast<uint32_t>(crc)) +
           LittleEndian32(static_cast<uint32_t>(data.size()));
}

void StarDict::Make() {
    dict.clear();
    std::vector<uint64_t> offsets;
    for (const std::string& block : blocks) {
        offsets.push_back(dict.size());
        dict += block;
    }
    idx.clear();
    for (const Word& word : words) {
        idx += word.word + std::string(1, '\0');
        idx += offsetBits == 64 ? BigEndian64(offsets.at(word.block))
                                : BigEndian32(static_cast<uint32_t>(offsets.at(word.block)));
        idx += BigEndian32(static_cast<uint32_t>(blocks.at(word.block).size()));
    }
    syn.clear();
    for (const Synonym& synonym : synonyms)
        syn += synonym.word + std::string(1, '\0') + BigEndian32(synonym.index);

    std::vector<std::string> lines = {
        "StarDict's dict ifo file", "version=" + version, "bookname=" + bookName,
        "wordcount=" + std::to_string(words.size()), "idxfilesize=" + std::to_string(idx.size())};
    if (!synonyms.empty())
        lines.push_back("synwordcount=" + std::to_string(synonyms.size()));
    if (!sameTypeSequence.empty())
        lines.push_back("sametypesequence=" + sameTypeSequence);
    if (offsetBits == 64)
        lines.push_back("idxoffsetbits=64");
    lines.insert(lines.end(), extraIfoLines.begin(), extraIfoLines.end());
    ifo.clear();
    for (const std::string& line : lines)
        ifo += line + lineEnd;
}

std::string Write(const StarDict& dict, const std::string& folder, const std::string& name,
                  const WriteOptions& options) {
    std::string base = folder + "/" + name;
    qvtest::WriteFile(base + ".ifo", dict.ifo);
    if (options.gzipIdx)
        qvtest::WriteFile(base + ".idx.gz", Gzip(dict.idx));
    else
        qvtest::WriteFile(base + ".idx", dict.idx);
    if (options.dictzip)
        qvtest::WriteFile(base + ".dict.dz", Gzip(dict.dict, options.chunkLength));
    else
        qvtest::WriteFile(base + ".dict", dict.dict);
    // A dictionary with synonyms gets its .syn even when a test has emptied the bytes.
    if (!dict.synonyms.empty() || !dict.syn.empty())
        qvtest::WriteFile(base + ".syn", dict.syn);
    return base + ".ifo";
}

}  // namespace sdtest
