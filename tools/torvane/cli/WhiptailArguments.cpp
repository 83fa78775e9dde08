/*
 * Sorts the words of a command line into a box, options and operands, and returns them as one
 * request. The operands are read as the box's own words only after the loop, because --noitem may
 * come after them and changes how entries are grouped. Problems are recorded in the request and
 * the loop goes on, with the first one kept. A request that failed on its box words still carries
 * the box, so Valid has to be looked at before Boxes.
 */
#include "cli/WhiptailArguments.h"

#include <cstring>

#include "cli/PeerNumbers.h"
#include "cli/ProblemLines.h"
#include "cli/Translated.h"

namespace Torvane {
namespace Command {

namespace {

constexpr int OptionErrorStatus = 1;  // whiptail's status for an option it cannot read

struct CBoxName {
    const char* Option;
    TPeerBox Box;
};

constexpr CBoxName Boxes[] = {
    {"--msgbox", TPeerBox::MessageBox},
    {"--yesno", TPeerBox::YesNo},
    {"--infobox", TPeerBox::InfoBox},
    {"--inputbox", TPeerBox::InputBox},
    {"--passwordbox", TPeerBox::PasswordBox},
    {"--textbox", TPeerBox::TextBox},
    {"--menu", TPeerBox::Menu},
    {"--checklist", TPeerBox::Checklist},
    {"--radiolist", TPeerBox::RadioList},
    {"--gauge", TPeerBox::Gauge},
};

// The whole word has to match, and None tells the caller to try the word as an option instead.
TPeerBox boxNamed(const std::string& option)
{
    for (const CBoxName& box : Boxes) {
        if (option == box.Option) {
            return box.Box;
        }
    }
    return TPeerBox::None;
}

// The flags: each sets one option.
bool setFlag(const std::string& name, CPeerOptions& options, CPeerRequest& request)
{
    struct CFlag {
        const char* Name;
        // A pointer to a member lets one loop set whichever field the matching row names, so a new
        // flag needs only a row. Two names may share a field, as --fb and --fullbuttons do.
        bool CPeerOptions::*Field;
    };
    static const CFlag flags[] = {
        {"--clear", &CPeerOptions::Clear},
        {"--defaultno", &CPeerOptions::DefaultNo},
        {"--fb", &CPeerOptions::FullButtons},
        {"--fullbuttons", &CPeerOptions::FullButtons},
        {"--nocancel", &CPeerOptions::NoCancel},
        {"--noitem", &CPeerOptions::NoItem},
        {"--notags", &CPeerOptions::NoTags},
        {"--separate-output", &CPeerOptions::SeparateOutput},
        {"--scrolltext", &CPeerOptions::ScrollText},
        {"--topleft", &CPeerOptions::TopLeft},
    };
    for (const CFlag& flag : flags) {
        if (name == flag.Name) {
            options.*flag.Field = true;
            return true;
        }
    }
    // Help and version are marked on the request, not among the options. They do not stop the
    // loop, so an unknown option after --help still makes the request invalid.
    if (name == "-h" || name == "--help") {
        request.Help = true;
        return true;
    }
    if (name == "-v" || name == "--version") {
        request.Version = true;
        return true;
    }
    return false;
}

// The options that take a value: where it goes, or null for --output-fd.
std::string* valueField(const std::string& name, CPeerOptions& options, bool& known)
{
    struct CValued {
        const char* Name;
        std::string CPeerOptions::*Field;
    };
    static const CValued valued[] = {
        {"--default-item", &CPeerOptions::DefaultItem},
        {"--yes-button", &CPeerOptions::YesLabel},
        {"--no-button", &CPeerOptions::NoLabel},
        {"--ok-button", &CPeerOptions::OkLabel},
        {"--cancel-button", &CPeerOptions::CancelLabel},
        {"--title", &CPeerOptions::Title},
        {"--backtitle", &CPeerOptions::BackTitle},
    };
    // A null result has two meanings, and this tells them apart: null with known true is
    // --output-fd, null with known false is no valued option.
    known = true;
    for (const CValued& option : valued) {
        if (name == option.Name) {
            // The pointer leads into the caller's options, which must outlive it; the parser
            // writes the value through it at once.
            return &(options.*option.Field);
        }
    }
    known = name == "--output-fd";
    return nullptr;
}

void fail(CPeerRequest& request, int status, const std::string& problem, bool usage)
{
    if (!request.Valid) {
        return;  // the first problem counts
    }
    request.Valid = false;
    request.ErrorStatus = status;
    request.Problem = problem;
    request.ShowUsage = usage;
}

// The box's own words from the operands, in whiptail's order.
void takeBoxWords(const std::vector<std::string>& operands, const CPeerOptions& options, CPeerBox& box,
    CPeerRequest& request)
{
    auto usage = [&request](const std::string& problem) { fail(request, WhiptailErrorStatus, problem, true); };
    // Text, height and width are needed by every box, so this is checked before any operand is
    // indexed.
    if (operands.size() < 3) {
        return usage(Filled(_("{1} needs a text, a height and a width"), {box.Option}));
    }
    box.Text = operands[0];
    if (!ParsePeerNumber(operands[1], box.Height) || !ParsePeerNumber(operands[2], box.Width)) {
        return usage(Filled(_("{1}: the height and the width must be numbers"), {box.Option}));
    }
    // Operands 0 to 2 are used up, so next is the first word that belongs to the particular kind
    // of box.
    std::size_t next = 3;
    switch (box.Box) {
    case TPeerBox::InputBox:
    case TPeerBox::PasswordBox:
        // The initial text may be left out, and Init then keeps the value it had.
        if (operands.size() > next) {
            box.Init = operands[next];
        }
        return;
    case TPeerBox::Gauge:
        if (operands.size() <= next) {
            return usage(Filled(_("{1} needs a percentage"), {box.Option}));
        }
        // As whiptail reads it: what is no number counts 0.
        if (!ParsePeerNumber(operands[next], box.Percent)) {
            box.Percent = 0;
        }
        return;
    case TPeerBox::Menu:
    case TPeerBox::Checklist:
    case TPeerBox::RadioList:
        break;
    default:
        return;  // words after the width are ignored, as whiptail ignores them
    }
    if (operands.size() <= next || !ParsePeerNumber(operands[next], box.ListHeight)) {
        return usage(Filled(_("{1} needs a list height"), {box.Option}));
    }
    ++next;
    const bool menu = box.Box == TPeerBox::Menu;
    // --noitem drops the item of checklist entries; a menu's entries keep theirs.
    const std::size_t perEntry = menu ? 2 : (options.NoItem ? 2 : 3);
    const std::size_t left = operands.size() - next;
    // At least one entry is required, and no entry may be cut short. For a menu, "a One b" leaves
    // 3 words, and 3 % 2 is 1, so it is refused. The loop below relies on this when it indexes up
    // to at + perEntry - 1.
    if (left == 0 || left % perEntry != 0) {
        return usage(Filled(perEntry == 2 ? _("{1}: the entries must come in pairs") : _("{1}: the entries must come in threes"), {box.Option}));
    }
    for (std::size_t at = next; at < operands.size(); at += perEntry) {
        CPeerItem item;
        item.Tag = operands[at];
        if (menu) {
            item.Item = operands[at + 1];
        } else {
            item.Item = perEntry == 3 ? operands[at + 1] : std::string();
            // The status is the last word of the entry in either form. Anything but "on", in upper
            // or lower case, leaves the entry off.
            const std::string& status = operands[at + perEntry - 1];
            item.On = strcasecmp(status.c_str(), "on") == 0;
        }
        box.Items.push_back(item);
    }
}

} // namespace

CPeerRequest ParseWhiptailArguments(const std::vector<std::string>& words)
{
    CPeerRequest request;
    CPeerOptions& options = request.Options;
    CPeerBox box;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // An empty word or a lone "-" is an operand. A word such as "-1" is read as an option
        // unless "--" came before it.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            operands.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        // Only words with two dashes can carry a value, and the first "=" splits them:
        // "--title=a=b" sets the title to "a=b".
        const bool hasValue = word.compare(0, 2, "--") == 0 && equals != std::string::npos;
        const std::string name = hasValue ? word.substr(0, equals) : word;
        const TPeerBox named = boxNamed(name);
        if (named != TPeerBox::None && !hasValue) {
            if (box.Box != TPeerBox::None) {
                // The new box still replaces the old one below, but the request is already invalid
                // and will be returned without boxes.
                fail(request, WhiptailErrorStatus, Filled(_("only one box at a time: {1} and {2}"), {box.Option, name}), true);
            }
            box.Box = named;
            box.Option = name;
            continue;
        }
        // Boxes and flags take no value, so "--menu=x" and "--clear=1" pass by both lookups and
        // end as unknown options.
        if (!hasValue && setFlag(name, options, request)) {
            continue;
        }
        bool known = false;
        std::string* field = valueField(name, options, known);
        if (!known) {
            fail(request, OptionErrorStatus, Filled(_("{1}: unknown option"), {QuotedInProblem(name)}), false);
            continue;
        }
        std::string value;
        if (hasValue) {
            value = word.substr(equals + 1);
        } else if (i + 1 < words.size()) {
            // The next word is taken whatever it looks like, so "--title --clear" makes "--clear"
            // the title. Stepping i keeps the loop from reading it again.
            value = words[++i];
        } else {
            fail(request, OptionErrorStatus, Filled(_("{1}: missing argument"), {name}), false);
            continue;
        }
        if (field != nullptr) {
            *field = value;
        } else if (!ParsePeerNumber(value, options.OutputDescriptor) || options.OutputDescriptor < 0) {
            fail(request, OptionErrorStatus, Filled(_("{1}: invalid numeric value"), {QuotedInProblem(value)}), false);
        }
    }
    // Help and version leave before the check for a box, since they are complete requests without
    // one.
    if (!request.Valid || request.Help || request.Version) {
        return request;
    }
    if (box.Box == TPeerBox::None) {
        fail(request, WhiptailErrorStatus, _("no box given"), true);
        return request;
    }
    takeBoxWords(operands, options, box, request);
    // Boxes and BoxOptions grow together, so the same index finds a box and its options.
    request.Boxes.push_back(box);
    request.BoxOptions.push_back(options);
    return request;
}

} // namespace Command
} // namespace Torvane
