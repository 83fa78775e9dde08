// The screen model and renderer: any bytes, cut into flushes anywhere, with
// resizes between them, never crash or hang. Whenever the model knows the
// whole screen after a flush, a second model fed only what the terminal was
// sent knows it too, cell for cell, with the same cursor and colours: the
// renderer's bytes make the terminal show what the full frames would.
//
// The bytes that the updater does not apply again (the same flush once more,
// when it cannot change the screen) leave its model where a model given every
// flush would be.
//
// Input: columns, rows, then steps. A step's first byte chooses: a flush of
// the next n bytes (n the following byte, or 16 times it), the last flush
// once more (the following byte unused), or a resize to the size in the two
// bytes that follow.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "ScreenUpdater.h"
#include "StdinFromBytes.h"

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

std::string describe(const CScreenModel& model)
{
    const CScreenCursor& cursor = model.Cursor();
    return "cursor " + std::to_string(cursor.Row) + "," + std::to_string(cursor.Column)
        + (cursor.PendingWrap ? " pending" : "") + (cursor.Known ? "" : " unknown") + ", colours "
        + std::to_string(model.Pen().Foreground) + "/" + std::to_string(model.Pen().Background);
}

// The updater's model against one that was given every flush.
void checkSameModel(const CScreenModel& model, const CScreenModel& everyFlush, const std::string& flushed)
{
    const std::string where = "written " + printable(flushed) + "\nmodel " + describe(model) + "\ngiven every flush "
        + describe(everyFlush);
    FUZZ_CHECK(model.Lost() == everyFlush.Lost(), "lost differs: " + where);
    if (model.Lost()) {
        return;
    }
    const CScreenGrid& want = everyFlush.Grid();
    const CScreenGrid& got = model.Grid();
    for (int row = 0; row < want.Rows(); ++row) {
        const bool same = std::memcmp(want.Row(row), got.Row(row), sizeof(CScreenCell) * static_cast<std::size_t>(want.Columns())) == 0;
        FUZZ_CHECK(same, "row " + std::to_string(row) + " differs: " + where);
    }
    const CScreenCursor& a = model.Cursor();
    const CScreenCursor& b = everyFlush.Cursor();
    FUZZ_CHECK(a.Known == b.Known && (!a.Known || (a.Row == b.Row && a.Column == b.Column && a.PendingWrap == b.PendingWrap)),
        "cursors differ: " + where);
    FUZZ_CHECK(model.Pen().Foreground == everyFlush.Pen().Foreground
            && model.Pen().Background == everyFlush.Pen().Background && model.Pen().Negative == everyFlush.Pen().Negative
            && model.Pen().Known() == everyFlush.Pen().Known(),
        "colours differ: " + where);
}

void checkSameScreen(const CScreenModel& model, const CScreenModel& terminal, const std::string& flushed,
    const std::string& sent)
{
    const std::string where = "written " + printable(flushed) + "\nsent " + printable(sent) + "\nmodel "
        + describe(model) + "\nterminal " + describe(terminal);
    FUZZ_CHECK(terminal.FullyKnown(), "the terminal's screen is not all known: " + where);
    const CScreenGrid& want = model.Grid();
    const CScreenGrid& got = terminal.Grid();
    FUZZ_CHECK(want.Columns() == got.Columns() && want.Rows() == got.Rows(), "sizes differ: " + where);
    for (int row = 0; row < want.Rows(); ++row) {
        for (int column = 0; column < want.Columns(); ++column) {
            const bool same = std::memcmp(&want.At(row, column), &got.At(row, column), sizeof(CScreenCell)) == 0;
            FUZZ_CHECK(same, "cell " + std::to_string(row) + "," + std::to_string(column) + " differs: " + where);
        }
    }
    const CScreenCursor& a = model.Cursor();
    const CScreenCursor& b = terminal.Cursor();
    FUZZ_CHECK(a.Row == b.Row && a.Column == b.Column && a.PendingWrap == b.PendingWrap, "cursors differ: " + where);
    FUZZ_CHECK(model.Pen().Foreground == terminal.Pen().Foreground
            && model.Pen().Background == terminal.Pen().Background && model.Pen().Negative == terminal.Pen().Negative,
        "colours differ: " + where);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CByteReader bytes(data, size);
    int columns = 1 + bytes.Next() % 100;
    int rows = 1 + bytes.Next() % 40;
    CScreenUpdater updater(columns, rows);
    CScreenModel terminal(columns, rows);    // what the terminal shows, from what it was sent
    CScreenModel everyFlush(columns, rows);  // what every flush makes of the screen
    std::string rest = bytes.Rest();
    std::size_t at = 0;
    std::string sent;
    std::string flushed;
    while (at < rest.size()) {
        const unsigned char step = static_cast<unsigned char>(rest[at++]);
        const unsigned char argument = at < rest.size() ? static_cast<unsigned char>(rest[at++]) : 0;
        if (step % 8 == 3) {
            const unsigned char second = at < rest.size() ? static_cast<unsigned char>(rest[at++]) : 0;
            columns = 1 + argument % 100;
            rows = 1 + second % 40;
            updater.TerminalChanged(columns, rows);
            terminal.Forget(columns, rows);
            everyFlush.Forget(columns, rows);
            continue;
        }
        if (step % 8 != 7) {  // 7: the last flush again
            const std::size_t wanted = step % 4 == 2 ? argument * 16u : argument;
            flushed = rest.substr(at, wanted);
            at += flushed.size();
        }
        sent.clear();
        updater.Update(flushed.data(), flushed.size(), sent);
        everyFlush.Apply(flushed.data(), flushed.size());
        everyFlush.TakeMustPassThrough();
        everyFlush.TakeScrolls();
        everyFlush.TakeErased();
        checkSameModel(updater.Model(), everyFlush, flushed);
        terminal.Apply(sent.data(), sent.size());
        terminal.TakeMustPassThrough();
        terminal.TakeScrolls();
        if (updater.Model().FullyKnown()) {
            checkSameScreen(updater.Model(), terminal, flushed, sent);
        }
    }
    return 0;
}
