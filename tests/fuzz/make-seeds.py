#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/seed-*.

The seeds are the dictionaries, settings files and texts the tests use: the browse example
tree, both index formats with their edge cases, a default settings file with history and
hand-edited lines, GBK and UTF-16 texts, small StarDict dictionaries, and the requests of the
single-instance socket. Run it again after changing an input layout.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def gbk(text):
    return text.encode("gbk")


def strings(*items):
    """A title or content file of zero-terminated strings, and their offsets."""
    data, offsets = b"", []
    for item in items:
        offsets.append(len(data))
        data += item + b"\0"
    return data, offsets


def flat(records):
    return b"".join(struct.pack("<iHiH", *r) for r in records)


def node(count, records):
    return struct.pack("<i", count) + b"".join(struct.pack("<biiii", *r) for r in records)


def dict_input(index, titles, contents, pattern=b"", flags=0):
    return (struct.pack("<BHHB", flags, len(index), len(titles), len(pattern)) + index + titles +
            pattern + contents)


def dict_seeds():
    titles, t = strings(gbk("阿"), gbk("阿姨"), gbk("爱"), gbk("爱好"), gbk("八"))
    contents, c = strings(gbk("第一条"), gbk("第二条") * 10, b"", gbk("最后"))
    seeds = {}
    seeds["flat"] = dict_input(
        flat([(t[0], 2, c[0], 0), (t[1], 4, c[1], 7), (t[4], 2, -1, 0)]), titles, contents, gbk("阿"))
    seeds["flat-25-bytes"] = dict_input(flat([(t[0], 2, c[0], 0), (t[1], 4, c[1], 0)]) + b"\x01",
                                        titles, contents, gbk("阿姨"))
    seeds["flat-ffff-length"] = dict_input(flat([(t[2], 0xFFFF, c[3], 0xFFFF)]), titles, contents)
    # The browse example: A, group G (children G1, G2), B. Root at 4, child after it.
    root_size = 4 + 3 * 17
    child = 4 + root_size
    tree = b"\xff\xff\xff\xff" + node(3, [(2, t[0], 2, c[0], 1), (1, t[2], 0, -1, child),
                                           (2, t[4], 2, c[3], 3)])
    tree += node(2, [(2, t[1], 4, c[1], 0), (2, t[3], 4, c[2], 0)])
    seeds["tree-example"] = dict_input(tree, titles, contents, gbk("爱"))
    seeds["tree-no-content"] = dict_input(tree, titles, b"", gbk("阿"), flags=1)
    seeds["tree-content-folder"] = dict_input(tree, titles, b"", gbk("阿"), flags=2)
    seeds["tree-odd-kinds"] = dict_input(
        b"\xff\xff\xff\xff" + node(3, [(0, t[0], 2, 0, 0), (2, t[1], 4, c[1], 0), (3, t[2], 2, 0, 0)]),
        titles, contents, gbk("姨"))
    seeds["tree-short-node"] = dict_input(
        b"\xff\xff\xff\xff" + node(5, [(2, t[i], 2, c[0], 0) for i in range(3)]) + b"\x02" * 10,
        titles, contents, b"\xb0")
    # Two groups sharing one child, and a child that points back at the root.
    shared = 4 + 4 + 2 * 17
    seeds["tree-shared-child"] = dict_input(
        b"\xff\xff\xff\xff" + node(2, [(1, t[0], 0, -1, shared), (1, t[2], 0, -1, shared)]) +
        node(1, [(2, t[1], 4, c[1], 0)]), titles, contents, gbk("阿姨"))
    seeds["tree-loop"] = dict_input(
        b"\xff\xff\xff\xff" + node(2, [(1, t[0], 0, c[0], 4), (2, t[1], -1, c[1], 0)]), titles,
        contents)
    deep = b"\xff\xff\xff\xff"
    for level in range(40):
        deep += node(1, [(1, t[level % 5], 0, -1, len(deep) + 4 + 17)])
    seeds["tree-deep"] = dict_input(deep + node(0, []), titles, contents)
    seeds["tree-huge-count"] = dict_input(b"\xff\xff\xff\xff" + struct.pack("<i", 0x7FFFFFFF) +
                                          struct.pack("<biiii", 2, t[0], 2, c[0], 0), titles, contents)
    seeds["title-unterminated"] = dict_input(flat([(0, 3, 0, 0), (1, 2, 1, 0), (-5, 1, -1, 0)]),
                                             b"abc", b"xyz", b"b")
    return seeds


def ini_input(text, operations=b"", flags=0):
    return struct.pack("<BH", flags, len(text)) + text + operations


def op(code, *parts):
    return bytes([code]) + b"".join(bytes([len(p)]) + p for p in parts)


def ini_seeds():
    default = ("[Tobrim]\r\nSearchType = 0\r\nFontName = ".encode() + gbk("宋体") +
               b"\r\nFontSize = 12\r\nFontColor = 0\r\nFontCharset = 134\r\nBgColor = 16777215\r\n"
               b"KeyColor = 16711680\r\nJumpColor = 65280\r\nHistoryNum = 15\r\nDispFw = 0\r\n"
               b"SearchAll = 0\r\nClearType = 1\r\n[Save]\r\nUseTitle = 1\r\nAppend = 0\r\n"
               b"FileName = \r\n[history]\r\n0 = " + gbk("你好") + b"\r\n")
    odd = (b"top = 1\n; comment\n# FontSize = 14\n[tobrim]\nfontsize = 14\n[ Tobrim ]\n"
           b"[Tobrim] ; main\n[Tobrim\nName = a=b\nx = 1 ; note\nFontSize\n\n\n[Save]\n  Append=1\t\n")
    return {
        "default": ini_input(default, op(2, b"Tobrim", b"FontSize") + op(6, b"Tobrim", b"SearchType") +
                             b"\x01\x00\x00\x00" + op(8, b"history", b"1", gbk("再见"))),
        "odd-lines": ini_input(odd, op(0, b"Tobrim", b"FontSize") + op(4, b"Save", b"New", b"v") +
                               op(4, b"", b"top", b"2") + op(5, b"Tobrim", b"FontName") + b"\x02\x8b\x5b\x53\x4f"),
        "missing": ini_input(b"", op(8, b"Tobrim", b"FontSize", b"12") + op(7, b"Save", b"Append") + b"\x01",
                             flags=1),
        "long-line": ini_input(b"k = " + b"v" * 1100 + b"\r\n[s]\r\n", op(1, b"", b"k")),
    }


def codepage_seeds():
    text = "词典查询：你好，世界！€ABC"
    return {
        "gbk": b"\x03" + gbk(text.replace("€", "")) + b"\x80",  # 0x80 is the euro sign
        "utf16": b"\x05" + text.encode("utf-16-le"),
        "invalid": b"\x01" + b"\x81\x30\xff\x80\xfe" + gbk("好")[:1],
        "zero-inside": b"\x02" + gbk("一") + b"\0" + gbk("二"),
        "surrogates": b"\x04" + "😀".encode("utf-16-le") + b"\x00\xd8A\x00",
    }


def build_seeds():
    cedict = ("# CC-CEDICT\n"
              "中國 中国 [Zhong1 guo2] /China/Middle Kingdom/\n"
              "綠 绿 [lu:4] /green/\n"
              "兒 儿 [r5] /non-syllabic diminutive suffix/\n"
              "歐 欧 [Ou1] /Europe/\n"
              "3C 3C [san1 C] /computers, communications, consumer electronics/\r\n").encode()
    plain = "\ufeff阿\t第一行\\n第二行\n阿姨\tA\\tB\\\\C\n\n# note\n八\t\n😀\tno GBK title\n".encode()
    return {
        "cedict-flat": b"\x01" + cedict,
        "cedict-tree": b"\x04" + cedict,
        "list-flat": b"\x02" + plain,
        "list-tree": b"\x06" + plain,
        "detect": b"\x00" + plain,
        "bad-line": b"\x02" + "阿 no tab\n".encode(),
    }


def sd_field(kind, data):
    """A StarDict field with its type letter."""
    if kind.isupper():
        return kind.encode() + struct.pack(">I", len(data)) + data
    return kind.encode() + data + b"\0"


def sd_gzip(data, chunk=0):
    """A gzip file; with chunk > 0 a dictzip file with its chunk table in the extra field."""
    body, sizes = b"", []
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    pieces = [data[i:i + chunk] for i in range(0, len(data), chunk)] if chunk else [data]
    for number, piece in enumerate(pieces):
        last = number == len(pieces) - 1
        out = compressor.compress(piece) + compressor.flush(zlib.Z_FINISH if last else zlib.Z_FULL_FLUSH)
        sizes.append(len(out))
        body += out
    header = b"\x1f\x8b\x08" + (b"\x04" if chunk else b"\x00") + b"\0\0\0\0\x02\x03"
    if chunk:
        table = struct.pack("<HHH", 1, chunk, len(sizes)) + b"".join(struct.pack("<H", s) for s in sizes)
        extra = b"RA" + struct.pack("<H", len(table)) + table
        header += struct.pack("<H", len(extra)) + extra
    return header + body + struct.pack("<II", zlib.crc32(data), len(data) & 0xFFFFFFFF)


def stardict_input(words, blocks, synonyms=(), sequence="", version="2.4.2", bits=32, flags=0,
                   line_end="\n", kind="dict"):
    """[flags][ifo, idx, syn lengths][ifo][idx][syn][dict], as stardict_fuzzer.cpp reads it."""
    dict_data, offsets = b"", []
    for block in blocks:
        offsets.append(len(dict_data))
        dict_data += block
    number = ">Q" if bits == 64 else ">I"
    idx = b"".join(w.encode() + b"\0" + struct.pack(number, offsets[b]) + struct.pack(">I", len(blocks[b]))
                   for w, b in words)
    syn = b"".join(w.encode() + b"\0" + struct.pack(">I", i) for w, i in synonyms)
    lines = ["StarDict's %s ifo file" % kind, "version=" + version, "bookname=Seed book",
             "wordcount=%d" % len(words), "idxfilesize=%d" % len(idx)]
    if synonyms:
        lines.append("synwordcount=%d" % len(synonyms))
    if sequence:
        lines.append("sametypesequence=" + sequence)
    if bits == 64:
        lines.append("idxoffsetbits=64")
    ifo = (line_end.join(lines) + line_end).encode()
    if flags & 1:
        idx = sd_gzip(idx)
    if flags & 2:
        dict_data = sd_gzip(dict_data, 32)
    if synonyms:
        flags |= 4
    return struct.pack("<BHHH", flags, len(ifo), len(idx), len(syn)) + ifo + idx + syn + dict_data


def stardict_seeds():
    every_kind = (sd_field("m", "含义 meaning\n".encode()) + sd_field("t", b"/ap-l/") +
                  sd_field("y", "りんご".encode()) + sd_field("l", b"\xe9t\xe9") +
                  sd_field("g", b"<b>bold</b> &amp; &#20013;") + sd_field("x", b"<k>k</k>\n<dtrn>x</dtrn>") +
                  sd_field("h", b"a<br>b<p>c</p>&lt;d&gt;<!-- no --><style>s</style>") +
                  sd_field("k", "<单词>k</单词>".encode()) + sd_field("w", b"'''w''' [[a|b]]") +
                  sd_field("r", b"img:x.png") + sd_field("n", b"wn") + sd_field("W", b"RIFF\0") +
                  sd_field("P", b"\x89PNG") + sd_field("X", b"x") + sd_field("Q", b"q"))
    plain = [b"to like\nto love", "中国 China".encode(), b"centre\rmiddle"]
    return {
        "plain-m": stardict_input([("爱", 0), ("中国", 1), ("中", 2), ("中国", 0)], plain,
                                  [("love", 0), ("China", 1)], sequence="m"),
        "gz-every-kind": stardict_input([("apple", 0), ("pomme", 0), ("😀", 1)],
                                        [every_kind, sd_field("m", b"smile")], [("smiley", 2)],
                                        flags=3),
        "tree-64bit": stardict_input([("中国", 0), ("中文", 1), ("国", 0)],
                                     [b"/t/\0<b>China</b>", b"/w/\0<i>Chinese</i>"], sequence="th",
                                     version="3.0.0", bits=64, flags=8, line_end="\r\n"),
        "cr-lines-syn-past-end": stardict_input([("a", 0)], [b"x"], [("b", 1)], sequence="m",
                                                line_end="\r"),
        "treedict": stardict_input([("a", 0)], [b"x"], sequence="m", kind="treedict"),
        "upper-last": stardict_input([("a", 0), ("b", 1)], [b"text\0WAVE", b"\0\0\0\x02hiPN"],
                                     sequence="mW"),
    }


def english_input(query, title, text):
    units = query.encode("utf-16-le")
    title_bytes = gbk(title)
    return bytes([len(units) // 2]) + units + bytes([len(title_bytes)]) + title_bytes + gbk(text)


def english_seeds():
    return {
        "cedict-entry": english_input("Computer", "电脑", "diàn nǎo\r\n繁体：電腦\r\n1. computer\r\n"
                                      "2. CL:臺|台[tai2]"),
        "to-run": english_input("to run", "跑", "pǎo\n1. to run (of a horse; fast); to jog\n2. run"),
        "inside-words": english_input("ice cream", "冰淇淋", "bīng qí lín\nice-creams (unclosed; x"),
        "cased-letters": english_input("ΑΒΓ Ｄ Ж", "希腊", "1. αβγ ｄ ж; ΑΒΓ Ｄ Ж"),
        "trail-byte": english_input("run", "", "chèn\n") + b"\xd2\x72un",
        "no-letter": english_input("1984 (year)", "", ""),
    }


def modes_input(search_type, query, text):
    units = query.encode("utf-16-le")
    return (bytes([search_type + 2]) + struct.pack("<H", len(units) // 2) + units +
            text.encode("gbk"))


def modes_seeds():
    return {
        "auto-pinyin": modes_input(10, "zhong1guo", "zhōng guó\nChina"),
        "auto-apostrophe": modes_input(10, "xi'an u:", "Xi1 an1\nXi'an"),
        "auto-chinese": modes_input(10, "今天天气很好", ""),
        "auto-other": modes_input(10, "3-D!", ""),
        "sentence": modes_input(13, "卡拉OK，伯纳斯－李 ", ""),
        "english": modes_input(12, "to run", ""),
        "pinyin-bad": modes_input(11, "1xq", ""),
        "no-type": modes_input(14, "中", ""),
    }


def instance_request(op, window=0, class_name=None, title=None, data=0, payload=None,
                     class_units=None, title_units=None, payload_units=None):
    """A single-instance request as its sender encodes it; the *_units override the counts."""
    def units(name):
        return 0xFFFFFFFF if name is None else len(name)
    names = b"".join(n.encode("utf-16-le") for n in (class_name, title) if n)
    out = struct.pack("<IIQII", 0x51564931, op, window,
                      units(class_name) if class_units is None else class_units,
                      units(title) if title_units is None else title_units) + names
    if op == 3:
        payload = payload or b""
        out += struct.pack("<QI", data, len(payload) if payload_units is None else payload_units)
        out += payload
    return out


def instance_input(message, selector=0):
    return bytes([selector]) + message


def instance_seeds():
    word = "中国".encode("utf-16-le")
    return {
        "find": instance_input(instance_request(1, class_name="Tobrim", title="Quelvar")),
        "find-any": instance_input(instance_request(1)),
        "raise": instance_input(instance_request(2, window=0x5A5A0)),
        "copy": instance_input(instance_request(3, window=0x5A5A0, data=0x51560001, payload=word)),
        "copy-empty": instance_input(instance_request(3, window=0x5A5A0, data=0x51560002)),
        "header-cut": instance_input(instance_request(1, class_name="Tobrim")[:17]),
        "name-huge": instance_input(instance_request(1, class_name="T", class_units=0x7FFFFFFF)),
        "copy-huge": instance_input(instance_request(3, window=1, payload=word,
                                                     payload_units=0xFFFFFFF0)),
        "unknown-op": instance_input(instance_request(9)),
        "too-long": instance_input(instance_request(1, title="Quelvar"), selector=1),
        "longest": instance_input(instance_request(1, title="Quelvar"), selector=2),
    }


def main():
    for target, seeds in (("dict", dict_seeds()), ("ini", ini_seeds()), ("codepage", codepage_seeds()),
                          ("build", build_seeds()), ("stardict", stardict_seeds()),
                          ("english", english_seeds()), ("modes", modes_seeds()),
                          ("instance", instance_seeds())):
        folder = os.path.join(HERE, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, "seed-" + name), "wb") as out:
                out.write(data)


if __name__ == "__main__":
    main()
