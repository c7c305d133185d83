// The program's resources as data: strings (with the user's guide), the icon, the menu bar's
// images, the accelerators, the menu and the menu bar, the About box and the save dialog.
// Images use the sixteen colours of a classic palette and are drawn here, in code.
#include <iterator>

#include "app/resource_ids.h"

namespace {

// ---- Strings ------------------------------------------------------------------------------

const WCHAR kDictionaryText[] = u"辞典";
const WCHAR kOptionsText[] = u"选项";

// The user's guide that the text display shows at start-up. Lines end with CR only: the text
// display starts a paragraph at each CR, and would draw an LF as a character.
const WCHAR kGuideStart[] =
    u"怎样查词\r"
    u"在上面的输入框中输入，按“查”：汉字（如 中国）、不带声调的拼音（如 zhongguo、lv4）、英文单词"
    u"（如 computer，最相符的在前），或者粘贴一整句中文，列出句中的每个词。点结果中的一行即看正文。"
    u"“选项”菜单可以只按其中一种方式查。\r"
    u"安装和运行\r"
    u"在项目的文件夹中运行 scripts/run.sh，即可构建并启动本程序。程序和示例辞典在 build/bin/ "
    u"中；用 cmake --install 安装后，在终端输入 quelvar，或从桌面的应用程序菜单打开它。程序只运行"
    u"一个：再次启动时，已经打开的窗口会回到前面。\r"
    u"辞典\r"
    u"每部辞典是一个文件夹，内有一个 .ini 描述文件和三个数据文件（索引、标题、正文）。把它复制到"
    u"程序所在文件夹下的任何位置（例如 dicts/ 中），或者复制到自己的 ~/.local/share/quelvar/dicts/ "
    u"中，下次启动时程序就会找到它。命令 quelvar-dict build 可以把 CC-CEDICT 文本、StarDict 辞典"
    u"或“标题<TAB>正文”的列表做成辞典。\r"
    u"设置文件\r"
    u"设置和搜索记录保存在程序文件夹中的 Tobrim.ini 里；程序文件夹不能写入时（例如安装在系统中），"
    u"保存在 ~/.config/quelvar/Tobrim.ini 里。程序没有运行时，可以用文本编辑器修改它，例如正文的"
    u"字体 FontName、字号 FontSize 和搜索记录的条数 HistoryNum。";

const WCHAR kGuideScreen[] =
    u"画面\r"
    u"最上面是搜索栏：在左边的输入框中输入要查的词，按右边的“查”按钮开始搜索；搜索进行时再按一次"
    u"即停止。输入框的下拉列表中有最近搜索过的词。\r"
    u"搜索栏下面显示四个视图之一：结果列表、正文、浏览和手写。底部菜单栏右边的五个按钮依次切换到"
    u"结果列表、正文和浏览，保存当前的词条，打开手写板。\r"
    u"结果列表：每行一个词条，左边是标题，右边是辞典的名字。点一行即显示该词条。\r"
    u"正文：用鼠标左键拖动来选择文字；按住左键不放或按右键，弹出“全选”、“复制”和“查词”菜单，"
    u"“查词”查找选中的文字。复制的文字可以粘贴到别的程序中。鼠标滚轮、方向键、Page Up、"
    u"Page Down、空格键、Home 和 End 都能滚动。\r"
    u"浏览：以树形列出一部辞典的全部词条。点方框展开或收起一组，点标题显示该词条。在浏览视图中再按"
    u"一次浏览按钮，可以选择要浏览的辞典。鼠标滚轮、方向键、Page Up、Page Down、Home 和 End "
    u"也能滚动。\r"
    u"手写：不知道读音的字，按菜单栏最右边的笔按钮，用鼠标左键在方框中按笔顺一笔一笔地写。每写一笔"
    u"，"
    u"下面一行列出最像的字；点其中一个，它就放进输入框中光标的位置，方框清空，可以接着写下一个字。"
    u"“退格”去掉最后一笔，“清除”全部重写。在自动、正常和精确中随即开始搜索，结果放在结果列表中"
    u"（按列表按钮查看）；其他方式按“查”搜索。手写需要 "
    u"tegaki-zinnia-simplified-chinese（简体字）。\r"
    u"按键\r"
    u"在任何地方按 Ctrl+L、F6 或 Esc，都回到输入框并选中其中的文字，直接输入就能查下一个词；"
    u"下拉列表打开时，Esc 先关闭它。输入框中：Ctrl+A 全选，Ctrl+←/→ 按词移动（加 Shift 即选择），"
    u"Ctrl+Backspace 和 Ctrl+Delete 删除一个词，Ctrl+Z 撤销，Ctrl+Y 或 Ctrl+Shift+Z 重做，"
    u"双击选中一个词，三击全选。在别处按 Ctrl+A 显示“关于”。Ctrl+Q 关闭程序。\r"
    u"菜单\r"
    u"“辞典”菜单列出找到的全部辞典，打勾的辞典参加搜索，点一下即可打开或关闭。\r"
    u"“选项”菜单：“自动”按输入的内容决定怎样查：汉字查以它开头的词条，查不到时把它当作句子"
    u"切成词；拼音（可不带声调，如 zhongguo、xi'an、lv4）和英文单词（如 computer）先列拼音相符的"
    u"词条，再按释义的相符程度列出英文的结果。“正常”查找以输入内容开头的词条，“精确”只查找与输入"
    u"内容完全相同的词条，“包含”查找标题中含有输入内容的词条，“拼音”按拼音查找，“英文”按英文"
    u"释义查找（最相符的在前），“句子”把粘贴进来的一段中文切成词，逐个列出。“全文检索”在正常、精确"
    u"和包含中连正文一起查找。“关于”显示本程序的信息。";

const WCHAR kGuideSave[] =
    u"保存\r"
    u"按菜单栏中笔按钮左边的保存按钮，输入文件名（或按“...”选择文件），选择文件已存在时是“覆盖”"
    u"还是“追加”，再按 OK，当前的词条就以 GBK 编码写入文件。不带文件夹的文件名指启动程序时的"
    u"当前文件夹中的文件。\r"
    u"尚未完成\r"
    u"· 设置中的颜色（FontColor、BgColor、KeyColor、JumpColor）还没有用上。\r"
    u"· 字体和字号只能在 Tobrim.ini 中修改。\r"
    u"· 正文中的词还不能点击跳转。\r"
    u"· 窗口固定为 240 × 320 像素，可以用环境变量 QV_SCALE 放大。\r"
    u"关闭程序：点桌面窗口的关闭按钮，或按 Ctrl+Q。\r"
    u"2026 年 12 月";

const QvStringResource kStrings[] = {
    {IDS_APP_TITLE, u"Quelvar"},    {IDS_APP_CLASS, u"Tobrim"},
    {IDS_OPTIONS, kOptionsText},    {IDS_DICTIONARY, kDictionaryText},
    {IDS_GUIDE_FIRST, kGuideStart}, {IDS_GUIDE_FIRST + 1, kGuideScreen},
    {IDS_GUIDE_LAST, kGuideSave},
};

// ---- Images -------------------------------------------------------------------------------

// Colours of the classic sixteen-colour palette, as 0x00RRGGBB.
constexpr uint32_t kBlack = 0x000000, kMaroon = 0x800000, kNavy = 0x000080, kSilver = 0xC0C0C0,
                   kGray = 0x808080, kRed = 0xFF0000, kYellow = 0xFFFF00, kBlue = 0x0000FF,
                   kAqua = 0x00FFFF, kWhite = 0xFFFFFF;

struct Canvas {
    uint32_t* pixels;
    int width;
    int height;
    int left;  // where this image starts in a strip

    void Put(int x, int y, uint32_t colour) const {
        if (x >= 0 && x < width && y >= 0 && y < height)
            pixels[y * stride + left + x] = colour;
    }
    void Fill(int x0, int y0, int x1, int y1, uint32_t colour) const {  // inclusive corners
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Put(x, y, colour);
    }
    void Frame(int x0, int y0, int x1, int y1, uint32_t colour) const {
        Fill(x0, y0, x1, y0, colour);
        Fill(x0, y1, x1, y1, colour);
        Fill(x0, y0, x0, y1, colour);
        Fill(x1, y0, x1, y1, colour);
    }
    int stride;
};

// Icon 101, 32 x 32: a navy book with a white label and a red ribbon, and a magnifying glass
// over its lower right corner.
constexpr int kIconSize = 32;
uint32_t g_iconPixels[kIconSize * kIconSize];

void DrawIcon() {
    Canvas c{g_iconPixels, kIconSize, kIconSize, 0, kIconSize};
    c.Fill(0, 0, kIconSize - 1, kIconSize - 1, kQvTransparentPixel);
    // Pages behind the cover, then the cover with a lighter spine.
    c.Fill(8, 4, 27, 28, kWhite);
    c.Frame(8, 4, 27, 28, kBlack);
    for (int y = 7; y <= 26; y += 3)
        c.Fill(25, y, 26, y, kSilver);
    c.Fill(4, 2, 24, 27, kNavy);
    c.Fill(4, 2, 7, 27, kBlue);
    c.Frame(4, 2, 24, 27, kBlack);
    // The label with two lines of writing.
    c.Fill(10, 6, 21, 13, kWhite);
    c.Frame(10, 6, 21, 13, kBlack);
    c.Fill(12, 8, 19, 8, kBlack);
    c.Fill(12, 11, 17, 11, kMaroon);
    // The ribbon hanging below the book.
    c.Fill(9, 27, 10, 31, kRed);
    c.Put(9, 31, kQvTransparentPixel);
    // The magnifying glass: a yellow ring with a pale lens, and a handle down to the right.
    const int cx = 20, cy = 19, outer = 7, inner = 5;
    for (int y = cy - outer - 1; y <= cy + outer + 1; ++y) {
        for (int x = cx - outer - 1; x <= cx + outer + 1; ++x) {
            int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d <= inner * inner)
                c.Put(x, y, (x < cx && y < cy) ? kWhite : kAqua);
            else if (d <= outer * outer)
                c.Put(x, y, kYellow);
            else if (d <= (outer + 1) * (outer + 1))
                c.Put(x, y, kBlack);
        }
    }
    for (int i = 0; i < 6; ++i) {
        c.Fill(25 + i, 24 + i, 26 + i, 25 + i, kGray);
        c.Put(27 + i, 24 + i, kBlack);
        c.Put(24 + i, 26 + i, kBlack);
    }
}

// Bitmap 107: five 16 x 16 images side by side for the view and save buttons: a list, a page
// of text lines, a small tree, a diskette and a pen. Their background is the bar's
// (transparent).
constexpr int kImage = 16;
constexpr int kStripWidth = 5 * kImage;
uint32_t g_stripPixels[kStripWidth * kImage];

void DrawStrip() {
    for (uint32_t& p : g_stripPixels)
        p = kQvTransparentPixel;
    auto image = [](int index) {
        return Canvas{g_stripPixels, kImage, kImage, index * kImage, kStripWidth};
    };
    // 0: a list, four rows each with a bullet.
    Canvas list = image(0);
    for (int y = 2; y <= 13; y += 4) {
        list.Fill(1, y, 3, y + 2, kNavy);
        list.Fill(5, y + 1, 14, y + 1, kBlack);
    }
    // 1: a page with lines of text and a folded corner.
    Canvas page = image(1);
    page.Fill(3, 1, 12, 14, kWhite);
    page.Frame(3, 1, 12, 14, kBlack);
    page.Fill(10, 1, 12, 3, kSilver);
    page.Put(10, 3, kBlack);
    page.Put(11, 3, kBlack);
    page.Put(10, 2, kBlack);
    for (int y = 5; y <= 12; y += 2)
        page.Fill(5, y, y == 11 ? 8 : 10, y, kNavy);
    // 2: a small tree, a box with branches to three leaves.
    Canvas tree = image(2);
    tree.Frame(1, 1, 5, 5, kBlack);
    tree.Fill(2, 3, 4, 3, kBlack);
    tree.Fill(3, 6, 3, 13, kGray);
    for (int y = 8; y <= 13; y += 5) {
        tree.Fill(4, y, 6, y, kGray);
        tree.Fill(8, y - 1, 14, y + 1, kNavy);
    }
    tree.Fill(8, 2, 14, 4, kNavy);
    // 3: a diskette with its shutter and label.
    Canvas disk = image(3);
    disk.Fill(1, 1, 14, 14, kNavy);
    disk.Frame(1, 1, 14, 14, kBlack);
    disk.Fill(4, 1, 11, 5, kSilver);
    disk.Fill(8, 2, 9, 4, kNavy);
    disk.Fill(3, 8, 12, 14, kWhite);
    disk.Fill(4, 10, 11, 10, kGray);
    disk.Fill(4, 12, 11, 12, kGray);
    // 4: a pen lying from the top right down to its nib at the bottom left, over a written
    // stroke.
    Canvas pen = image(4);
    for (int i = 0; i < 9; ++i) {
        pen.Fill(5 + i, 9 - i, 6 + i, 10 - i, kNavy);  // the barrel, two pixels wide
        pen.Put(7 + i, 10 - i, kBlack);                // its lower edge
    }
    pen.Fill(13, 1, 14, 2, kRed);  // the cap's end
    pen.Put(4, 11, kSilver);       // the nib
    pen.Put(3, 12, kBlack);
    pen.Fill(1, 14, 9, 14, kBlack);  // the stroke it wrote
}

const bool kImagesDrawn = (DrawIcon(), DrawStrip(), true);

const QvImageResource kIcons[] = {{IDI_APP, kIconSize, kIconSize, g_iconPixels}};
const QvImageResource kBitmaps[] = {{IDB_MENUBAR, kStripWidth, kImage, g_stripPixels}};

// ---- Accelerators, menus, menu bar --------------------------------------------------------

// Translated for the main window wherever the focus is, but a text field keeps Ctrl+A and
// Escape (app/accelerators.h).
const ACCEL kKeys[] = {
    {FVIRTKEY | FCONTROL, 'A', IDM_ABOUT},        {FVIRTKEY | FCONTROL, 'Q', IDM_CLOSE},
    {FVIRTKEY | FCONTROL, 'L', IDM_FOCUS_SEARCH}, {FVIRTKEY, VK_F6, IDM_FOCUS_SEARCH},
    {FVIRTKEY, VK_ESCAPE, IDM_FOCUS_SEARCH},
};
const QvAcceleratorResource kAccelerators[] = {{IDR_ACCELERATORS, kKeys, std::size(kKeys)}};

const QvMenuItemResource kDictionaryItems[] = {
    {MF_STRING, IDM_CHOOSE_DICT, u"请选择辞典", nullptr, 0},
};
const QvMenuItemResource kOptionItems[] = {
    {MF_STRING, IDM_TYPE_AUTO, u"自动", nullptr, 0},
    {MF_STRING, IDM_TYPE_BEGINS, u"正常", nullptr, 0},
    {MF_STRING, IDM_TYPE_EXACT, u"精确", nullptr, 0},
    {MF_STRING, IDM_TYPE_CONTAINS, u"包含", nullptr, 0},
    {MF_STRING, IDM_TYPE_PINYIN, u"拼音", nullptr, 0},
    {MF_STRING, IDM_TYPE_ENGLISH, u"英文", nullptr, 0},
    {MF_STRING, IDM_TYPE_SENTENCE, u"句子", nullptr, 0},
    {MF_STRING, IDM_FULL_TEXT, u"全文检索", nullptr, 0},
    {MF_STRING, IDM_ABOUT, u"关于", nullptr, 0},
};
const QvMenuItemResource kMenuBarMenu[] = {
    {MF_POPUP, 0, kDictionaryText, kDictionaryItems, std::size(kDictionaryItems)},
    {MF_POPUP, 0, kOptionsText, kOptionItems, std::size(kOptionItems)},
};
const QvMenuResource kMenus[] = {{IDR_MENUBAR, kMenuBarMenu, std::size(kMenuBarMenu)}};

constexpr BYTE kDropDown = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
const QvMenuBarButtonResource kButtons[] = {
    {-1, IDM_DICT_MENU, TBSTATE_ENABLED, kDropDown, kDictionaryText, 0},
    {-1, IDM_OPTIONS_MENU, TBSTATE_ENABLED, kDropDown, kOptionsText, 1},
    {0, IDM_VIEW_LIST, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, nullptr, -1},
    {1, IDM_VIEW_TEXT, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, nullptr, -1},
    {2, IDM_VIEW_BROWSE, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, nullptr, -1},
    {3, IDM_SAVE, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, nullptr, -1},
    {4, IDM_VIEW_PAD, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, nullptr, -1},
};
const QvMenuBarResource kMenuBars[] = {{IDR_MENUBAR, IDR_MENUBAR, kButtons, std::size(kButtons)}};

// ---- Dialogs ------------------------------------------------------------------------------

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kItem = WS_CHILD | WS_VISIBLE;
constexpr WORD kNoId = 0xFFFF;

// The About box: the icon, the version line and two notices about the project.
const QvDialogItemResource kAboutItems[] = {
    {kItem | SS_ICON, 0, 11, 17, 21, 20, kNoId, u"STATIC", u"", IDI_APP},
    {kItem | SS_LEFT, 0, 40, 10, 116, 8, IDC_ABOUT_VERSION, u"STATIC",
     u"Quelvar for PPC V1.0 预览版", 0},
    {kItem | SS_LEFT, 0, 40, 25, 118, 16, kNoId, u"STATIC",
     u"自由的汉语辞典查询程序，在 Linux 桌面上运行。", 0},
    {kItem | SS_LEFT, 0, 41, 44, 118, 32, kNoId, u"STATIC",
     u"© 2026 Quelvar 的开发者，按 MIT 许可证发布。示例辞典 CC-CEDICT 按 CC BY-SA 4.0 发布。", 0},
};

// The save dialog: the file name, "..." for the file-save dialog, whether the title is
// proposed as the name, and overwrite or append when the file exists.
constexpr DWORD kTabButton = kItem | WS_TABSTOP;
const QvDialogItemResource kSaveItems[] = {
    {kTabButton | BS_DEFPUSHBUTTON, 0, 11, 87, 50, 14, IDOK, u"BUTTON", u"OK", 0},
    {kTabButton | BS_PUSHBUTTON, 0, 78, 87, 50, 14, IDCANCEL, u"BUTTON", u"Cancel", 0},
    {kItem | WS_GROUP | SS_LEFT, 0, 1, 11, 26, 8, kNoId, u"STATIC", u"文件名", 0},
    {kItem | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 30, 8, 90, 14, IDC_SAVE_FILENAME, u"EDIT",
     u"", 0},
    {kTabButton | BS_PUSHBUTTON, 0, 122, 9, 14, 14, IDC_SAVE_BROWSE, u"BUTTON", u"...", 0},
    {kTabButton | BS_AUTOCHECKBOX, 0, 29, 30, 72, 10, IDC_SAVE_USE_TITLE, u"BUTTON",
     u"用标题做文件名", 0},
    {kItem | BS_AUTORADIOBUTTON, 0, 50, 56, 33, 10, IDC_SAVE_OVERWRITE, u"BUTTON", u"覆盖", 0},
    {kItem | BS_AUTORADIOBUTTON, 0, 92, 57, 31, 10, IDC_SAVE_APPEND, u"BUTTON", u"追加", 0},
    {kItem | WS_GROUP | SS_LEFT, 0, 3, 56, 44, 8, kNoId, u"STATIC", u"文件存在则", 0},
};

const QvDialogResource kDialogs[] = {
    {IDD_ABOUT, kDialogStyle, 0, 0, 0, 181, 98, u"关于", u"System", 8, kAboutItems,
     std::size(kAboutItems)},
    {IDD_SAVE, kDialogStyle, 0, 0, 0, 141, 108, u"Dialog", u"System", 10, kSaveItems,
     std::size(kSaveItems)},
};

const QvResourceTable kResources = {
    kStrings, std::size(kStrings), kIcons,        std::size(kIcons),
    kBitmaps, std::size(kBitmaps), kAccelerators, std::size(kAccelerators),
    kMenus,   std::size(kMenus),   kMenuBars,     std::size(kMenuBars),
    kDialogs, std::size(kDialogs),
};

}  // namespace

bool RegisterProgramResources() {
    (void)kImagesDrawn;
    return QvRegisterResources(&kResources);
}
