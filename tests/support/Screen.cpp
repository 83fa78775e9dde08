/*
 * Bytes that a program wrote to its terminal go into libvterm, and the cells it ends up with are
 * read back as UTF-8 text, palette indices, attributes and a cursor position. Feed is the way in:
 * it sends libvterm whole UTF-8 characters, after holding back a cut one or converting from
 * Latin-1. Text turns cells into characters, and Row, TrimmedRow, Contains, Dump and
 * ScreenDifference build on it. Mode changes take another path: libvterm reports them during a
 * write through noteProperty, which stores them in the screen's own flags.
 */
#include "Screen.h"

#include <vterm.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "Kestrum/Utf8Step.h"

namespace TorvaneTest {
namespace {

// EncodeOne returns the number of bytes it wrote, which append needs because the buffer has no
// terminating zero.
void appendUtf8(std::string& out, std::uint32_t codePoint)
{
    char bytes[Kestrum::Utf8::MaxEncodedLength];
    out.append(bytes, Kestrum::Utf8::EncodeOne(codePoint, bytes));
}

// libvterm keeps SGR 30-37/40-47 as palette indices and marks the default
// colours with a flag; an RGB colour is looked up in the first 16 entries of
// the palette so that a direct selection of a palette colour still reads as one.
int paletteIndex(VTerm* terminal, const VTermColor& color, bool isDefault)
{
    if (isDefault) {
        return CCellColors::Default;
    }
    if (VTERM_COLOR_IS_INDEXED(&color)) {
        return color.indexed.idx;
    }
    VTermState* state = vterm_obtain_state(terminal);
    // Entries are compared as RGB values, and the first match wins, so of two equal palette
    // entries the lower index is returned.
    for (int index = 0; index < 16; ++index) {
        VTermColor entry;
        vterm_state_get_palette_color(state, index, &entry);
        vterm_state_convert_color_to_rgb(state, &entry);
        if (entry.rgb.red == color.rgb.red && entry.rgb.green == color.rgb.green && entry.rgb.blue == color.rgb.blue) {
            return index;
        }
    }
    return CCellColors::Other;
}

// Answers to queries (device attributes, cursor reports) have no one to go to.
void discardReply(const char* /*bytes*/, size_t /*length*/, void* /*user*/) {}

// libvterm's screen switches its buffers first, then tells this callback:
// it only keeps the flags in the CWatched that `user` points to.
template <class TWatched>
int noteProperty(VTermProp property, VTermValue* value, void* user)
{
    TWatched& watched = *static_cast<TWatched*>(user);
    if (property == VTERM_PROP_ALTSCREEN) {
        watched.AlternateScreen = value->boolean != 0;
    } else if (property == VTERM_PROP_CURSORVISIBLE) {
        watched.CursorVisible = value->boolean != 0;
    }
    // Returning 1 tells libvterm that the property is accepted, including those not noted here; 0
    // would refuse the change.
    return 1;
}

// CWatched is private to CScreen, so a free function cannot name it; the constructor passes it as
// the template argument instead. Callbacks left null by the zero initialisation are skipped by
// libvterm.
template <class TWatched>
VTermScreenCallbacks watchingCallbacks()
{
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = noteProperty<TWatched>;
    return callbacks;
}

} // namespace

void PrintTo(const CCellColors& colors, std::ostream* out)
{
    auto name = [](int color) {
        if (color == CCellColors::Default) {
            return std::string("default");
        }
        if (color == CCellColors::Other) {
            return std::string("other");
        }
        return std::to_string(color);
    };
    *out << "fg " << name(colors.Foreground) << " / bg " << name(colors.Background);
}

CScreen::CScreen(int columnCount, int rowCount)
    : terminal(vterm_new(rowCount, columnCount)), screen(nullptr), columns(columnCount), rows(rowCount)
{
    if (terminal == nullptr) {
        // The destructor does not run after a throwing constructor, but there is no terminal to
        // free at this point.
        throw std::runtime_error("vterm_new failed");
    }
    vterm_set_utf8(terminal, 1);
    vterm_output_set_callback(terminal, discardReply, nullptr);
    screen = vterm_obtain_screen(terminal);
    // Programs that switch to the alternate screen (DEC mode 1049) are seen
    // there, and their normal screen comes back when they leave it.
    vterm_screen_enable_altscreen(screen, 1);
    // libvterm keeps the pointer to this table, so the table must outlive the screen. All screens
    // can share it, since the flags of each are reached through `&watched`. The callbacks are set
    // before the reset, so that the properties the reset sets are reported too.
    static const VTermScreenCallbacks screenCallbacks = watchingCallbacks<CWatched>();
    vterm_screen_set_callbacks(screen, &screenCallbacks, &watched);
    vterm_screen_reset(screen, 1);
}

CScreen::~CScreen()
{
    // This also frees the screen and state layers obtained from the terminal, so `screen` must not
    // be freed separately.
    vterm_free(terminal);
}

namespace {

// How many bytes at the end of `bytes` begin a UTF-8 character and do not finish it.
std::size_t unfinishedTail(const std::string& bytes)
{
    // A UTF-8 character has at most four bytes, so an unfinished one has at most three to look
    // back over.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const unsigned char byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte: look further back
        }
        // The lead byte tells the full length. For a tail of E2 82, the lead is found at back 2
        // and needs 3 bytes, so 2 are held; once AC has followed, it is found at back 3 and
        // nothing is held.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

void CScreen::Feed(const std::string& bytes)
{
    if (latin1) {
        std::string utf8;
        for (const char byte : bytes) {
            const unsigned char value = static_cast<unsigned char>(byte);
            if (value < 0x80) {
                utf8 += byte;
            } else {
                // Splits the value into a two-byte sequence: 0xE9 becomes 0xC3 (0xC0 with the top
                // two bits, 3) and 0xA9 (0x80 with the low six, 0x29).
                utf8 += static_cast<char>(0xC0 | (value >> 6));
                utf8 += static_cast<char>(0x80 | (value & 0x3F));
            }
        }
        vterm_input_write(terminal, utf8.data(), utf8.size());
        return;
    }
    std::string whole = unfinishedCharacter + bytes;
    const std::size_t tail = unfinishedTail(whole);
    // The tail must be copied before the resize below cuts it off. It is put in front of the bytes
    // of the next call.
    unfinishedCharacter = whole.substr(whole.size() - tail);
    whole.resize(whole.size() - tail);
    if (!whole.empty()) {
        vterm_input_write(terminal, whole.data(), whole.size());
    }
}

void CScreen::Resize(int columnCount, int rowCount)
{
    // The readers take their bounds from these two fields, so they must change together with
    // libvterm's size.
    columns = columnCount;
    rows = rowCount;
    vterm_set_size(terminal, rowCount, columnCount);
}

void CScreen::EnableAlternateScreen()
{
    vterm_screen_enable_altscreen(screen, 1);
}

std::string CScreen::Text(int row, int firstColumn, int count) const
{
    std::string text;
    if (row < 0 || row >= rows) {
        return text;
    }
    // The end is computed from the unclamped start, so columns left of the screen use up part of
    // `count`: first -2 and count 5 give columns 0 to 2.
    const int end = firstColumn + count < columns ? firstColumn + count : columns;
    for (int column = firstColumn < 0 ? 0 : firstColumn; column < end; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
        if (cell.chars[0] == 0) {
            text += ' ';
            continue;
        }
        if (cell.chars[0] == static_cast<std::uint32_t>(-1)) {
            // Reached only when the range starts on a right half, because a left half skips its
            // partner below. Asking for that one cell therefore gives an empty string, which
            // ScreenDifference uses to recognise it.
            continue;  // the right half of a double-width character
        }
        // A cell holds a base character and its combining marks, ended by 0 unless the array is
        // full.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
            appendUtf8(text, cell.chars[i]);
        }
        if (cell.width > 1) {
            column += cell.width - 1;
        }
    }
    return text;
}

std::string CScreen::Row(int row) const
{
    return Text(row, 0, columns);
}

std::string CScreen::TrimmedRow(int row) const
{
    std::string text = Row(row);
    const std::size_t end = text.find_last_not_of(' ');
    // A row of nothing but spaces has no last character to keep and becomes empty. Spaces the
    // program wrote are trimmed like blank cells, as both read back the same.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

CCellColors CScreen::ColorsAt(int row, int column) const
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
    // libvterm leaves the covered cell's pen as it was; the user sees the
    // colours of the character that covers it.
    if (cell.chars[0] == static_cast<std::uint32_t>(-1) && column > 0) {
        vterm_screen_get_cell(screen, VTermPos{row, column - 1}, &cell);
    }
    CCellColors colors;
    // libvterm flags the default foreground and the default background separately, so each is
    // tested with its own macro.
    colors.Foreground = paletteIndex(terminal, cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
    colors.Background = paletteIndex(terminal, cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    return colors;
}

// Reads the cell's own attribute; unlike ColorsAt, it does not step left from the right half of a
// double-width character.
bool CScreen::NegativeImageAt(int row, int column) const
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
    return cell.attrs.reverse != 0;
}

bool CScreen::BoldAt(int row, int column) const
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
    return cell.attrs.bold != 0;
}

bool CScreen::UnderlineAt(int row, int column) const
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
    return cell.attrs.underline != 0;
}

std::string CScreen::NegativeImageRow(int row) const
{
    std::string marks;
    for (int column = 0; column < columns; ++column) {
        // One mark per column, so an index into the result is a column, which does not hold for
        // the UTF-8 text of Row.
        marks += NegativeImageAt(row, column) ? 'x' : '.';
    }
    return marks;
}

int CScreen::CellWidth(int row, int column) const
{
    if (row < 0 || row >= rows || column < 0 || column >= columns) {
        return 1;
    }
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
    // libvterm marks the covered cell with a character of -1 and gives it a width of 1.
    if (cell.chars[0] == static_cast<std::uint32_t>(-1)) {
        return 0;
    }
    return cell.width;
}

CCursor CScreen::Cursor() const
{
    VTermPos position;
    vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
    return CCursor{position.row, position.col};
}

bool CScreen::Contains(const std::string& utf8) const
{
    for (int row = 0; row < rows; ++row) {
        // Each row is searched by itself, so text that wraps onto the next row is not found.
        if (Row(row).find(utf8) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string CScreen::Dump() const
{
    std::string dump;
    for (int row = 0; row < rows; ++row) {
        std::string number = std::to_string(row);
        // Pads the row number to two places, so 7 lines up with 12. The size is checked first
        // because the unsigned subtraction would wrap for three digits.
        dump += std::string(number.size() < 2 ? 2 - number.size() : 0, ' ') + number + " \"" + Row(row) + "\"\n";
    }
    const CCursor cursor = Cursor();
    dump += "cursor " + std::to_string(cursor.Row) + "," + std::to_string(cursor.Column) + "\n";
    return dump;
}

// Loops over the bounds of `expected`, so both screens must have the same size. Bold, underline
// and cursor visibility are not compared.
std::string ScreenDifference(const CScreen& expected, const CScreen& actual)
{
    auto isRightHalf = [](const CScreen& screen, int row, int column) { return screen.Text(row, column, 1).empty(); };
    std::string difference;
    for (int row = 0; row < expected.Rows(); ++row) {
        if (expected.Row(row) != actual.Row(row)) {
            difference += "row " + std::to_string(row) + ": \"" + expected.Row(row) + "\" expected, \""
                + actual.Row(row) + "\" drawn\n";
            // Once the characters differ, the row's colours are not compared, so it gets a single
            // line in the result.
            continue;
        }
        for (int column = 0; column < expected.Columns(); ++column) {
            if (isRightHalf(expected, row, column)) {
                continue;
            }
            const CCellColors want = expected.ColorsAt(row, column);
            const CCellColors got = actual.ColorsAt(row, column);
            if (expected.NegativeImageAt(row, column) != actual.NegativeImageAt(row, column)) {
                difference += "row " + std::to_string(row) + ", column " + std::to_string(column)
                    + (expected.NegativeImageAt(row, column) ? ": negative image expected, positive drawn\n"
                                                              : ": positive image expected, negative drawn\n");
                // One line per row is enough: a wrongly painted bar would otherwise be reported
                // for each of its cells. A cell that differs in both ways is reported for its
                // negative image alone.
                break;
            }
            if (!(want == got)) {
                std::ostringstream colours;
                PrintTo(want, &colours);
                colours << " expected, ";
                PrintTo(got, &colours);
                difference += "row " + std::to_string(row) + ", column " + std::to_string(column) + ": colours "
                    + colours.str() + " drawn\n";
                break;
            }
        }
    }
    const CCursor want = expected.Cursor();
    const CCursor got = actual.Cursor();
    if (want.Row != got.Row || want.Column != got.Column) {
        difference += "cursor " + std::to_string(want.Row) + "," + std::to_string(want.Column) + " expected, "
            + std::to_string(got.Row) + "," + std::to_string(got.Column) + " drawn\n";
    }
    return difference;
}

} // namespace TorvaneTest
