// The command lines of `torvane whiptail` and `torvane dialog`: for any
// words, each parser either gives boxes to show or one problem with the
// program's error status, never both and never neither; what it accepts
// lies within what the boxes can take.
//
// Input: words separated by NUL bytes; both parsers get the same words.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/DialogArguments.h"
#include "cli/WhiptailArguments.h"
#include "FuzzCheck.h"
#include "StdinFromBytes.h"

namespace {

using namespace Torvane::Command;
using namespace TorvaneFuzz;

bool isList(TPeerBox box)
{
    return box == TPeerBox::Menu || box == TPeerBox::Checklist || box == TPeerBox::RadioList;
}

void checkRequest(const CPeerRequest& request, bool whiptail, const std::vector<std::string>& words)
{
    const std::string which = whiptail ? "whiptail" : "dialog";
    FUZZ_CHECK(request.Valid == request.Problem.empty(), which + ": valid with a problem, or invalid without one");
    if (!request.Valid) {
        FUZZ_CHECK(request.ErrorStatus == 255 || (whiptail && request.ErrorStatus == 1),
            which + ": error status " + std::to_string(request.ErrorStatus));
        FUZZ_CHECK(request.Problem.find('\n') == std::string::npos, which + ": a problem of several lines");
        return;
    }
    FUZZ_CHECK(request.Boxes.size() == request.BoxOptions.size(), which + ": boxes without their options");
    if (request.Help || request.Version || request.PrintVersion) {
        return;
    }
    FUZZ_CHECK(!request.Boxes.empty(), which + ": accepted without a box");
    FUZZ_CHECK(!whiptail || request.Boxes.size() == 1, "whiptail: more than one box");
    for (std::size_t i = 0; i < request.Boxes.size(); ++i) {
        const CPeerBox& box = request.Boxes[i];
        FUZZ_CHECK(box.Box != TPeerBox::None, which + ": a box of no kind");
        FUZZ_CHECK(!whiptail || !isList(box.Box) || !box.Items.empty(), "whiptail: a list without entries");
        FUZZ_CHECK(request.BoxOptions[i].OutputDescriptor >= 0, which + ": a negative descriptor");
        FUZZ_CHECK(box.Items.size() <= words.size(), which + ": more entries than words");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> words = wordsOf(data, size);
    checkRequest(ParseWhiptailArguments(words), true, words);
    checkRequest(ParseDialogArguments(words), false, words);
    return 0;
}
