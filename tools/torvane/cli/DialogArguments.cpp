/*
 * Turns a command line in dialog's own syntax into one request, in a single pass from left to
 * right. A box option gathers the words after it and checks them against the counts in a table,
 * while other options change a running set that is copied beside each finished box. Order
 * therefore matters: an option counts for the boxes after it, not for those already read. The
 * first problem ends the pass, and the request is still returned, marked invalid and holding
 * whatever was read before it.
 */
#include "cli/DialogArguments.h"

#include <cstring>

#include "cli/PeerNumbers.h"
#include "cli/ProblemLines.h"
#include "cli/Translated.h"

namespace Torvane {
namespace Command {

namespace {

// A box and the words it takes after its option: the text, the height and
// the width, then `Extra` more, `Optional` of them optional, then its
// entries of `PerEntry` words each (0: none).
struct CDialogBox {
    const char* Option;
    TPeerBox Box;
    // Includes the optional ones, so a box without entries takes between 3 + Extra - Optional and
    // 3 + Extra words.
    int Extra;
    int Optional;
    // The count with neither --no-items nor --item-help in force; takeBoxExtra adjusts it for
    // those two.
    int PerEntry;
};

// For example --calendar (3, 3, 0) accepts 3 to 6 words, --rangebox (3, 0, 0) exactly 6, and
// --menu (1, 0, 2) 4 or more, the surplus being entries. A new row whose box has extra words or
// entries also needs a case in takeBoxExtra: its default accepts the box without storing them.
constexpr CDialogBox Boxes[] = {
    {"--msgbox", TPeerBox::MessageBox, 0, 0, 0},
    {"--yesno", TPeerBox::YesNo, 0, 0, 0},
    {"--infobox", TPeerBox::InfoBox, 0, 0, 0},
    {"--inputbox", TPeerBox::InputBox, 1, 1, 0},
    {"--passwordbox", TPeerBox::PasswordBox, 1, 1, 0},
    {"--textbox", TPeerBox::TextBox, 0, 0, 0},
    {"--menu", TPeerBox::Menu, 1, 0, 2},
    {"--checklist", TPeerBox::Checklist, 1, 0, 3},
    {"--radiolist", TPeerBox::RadioList, 1, 0, 3},
    {"--gauge", TPeerBox::Gauge, 1, 1, 0},
    {"--pause", TPeerBox::Pause, 1, 0, 0},
    {"--form", TPeerBox::Form, 1, 0, 8},
    {"--passwordform", TPeerBox::PasswordForm, 1, 0, 8},
    {"--mixedform", TPeerBox::MixedForm, 1, 0, 9},
    {"--tailbox", TPeerBox::TailBox, 0, 0, 0},
    {"--tailboxbg", TPeerBox::TailBoxBackground, 0, 0, 0},
    {"--treeview", TPeerBox::TreeView, 1, 0, 4},
    {"--buildlist", TPeerBox::BuildList, 1, 0, 3},
    {"--editbox", TPeerBox::EditBox, 0, 0, 0},
    {"--inputmenu", TPeerBox::InputMenu, 1, 0, 2},
    {"--fselect", TPeerBox::FileSelect, 0, 0, 0},
    {"--dselect", TPeerBox::DirectorySelect, 0, 0, 0},
    {"--calendar", TPeerBox::Calendar, 3, 3, 0},
    {"--timebox", TPeerBox::TimeBox, 3, 3, 0},
    {"--rangebox", TPeerBox::RangeBox, 3, 0, 0},
    {"--mixedgauge", TPeerBox::MixedGauge, 1, 0, 2},
    // The text of these three may be left out: their words are read apart.
    {"--progressbox", TPeerBox::ProgressBox, 0, 0, 0},
    {"--programbox", TPeerBox::ProgramBox, 0, 0, 0},
    {"--prgbox", TPeerBox::PrgBox, 1, 0, 0},
};

// dialog's options that torvane does not build: refused by name, with how
// many words they take, so that the message is about them and not their value.
constexpr const char* OptionsNotBuilt[] = {
    "--aspect", "--column-separator", "--create-rc", "--date-format", "--exit-label",
    "--file", "--help-status", "--help-tags", "--iso-week", "--last-key",
    "--no-hot-list", "--no-kill", "--no-mouse", "--no-ok", "--nook", "--output-separator",
    "--reorder", "--scrollbar", "--separate-widget", "--sleep", "--tab-correct", "--tab-len",
    "--time-format", "--visit-items", "--week-start", "--input-fd", "--erase-on-exit",
    "--default-button-hotkeys", "--hfile", "--hline", "--load-config", 
};

// Pairs a spelling with a pointer to the member it sets, so an alias is one more row naming the
// same member and needs no code of its own.
struct CFlag {
    const char* Name;
    bool CPeerOptions::*Field;
};

constexpr CFlag Flags[] = {
    {"--clear", &CPeerOptions::Clear},
    {"--defaultno", &CPeerOptions::DefaultNo},
    {"--no-cancel", &CPeerOptions::NoCancel},
    {"--nocancel", &CPeerOptions::NoCancel},
    {"--no-items", &CPeerOptions::NoItem},
    {"--no-tags", &CPeerOptions::NoTags},
    {"--separate-output", &CPeerOptions::SeparateOutput},
    {"--single-quoted", &CPeerOptions::SingleQuoted},
    {"--insecure", &CPeerOptions::Insecure},
    {"--extra-button", &CPeerOptions::ExtraButton},
    {"--help-button", &CPeerOptions::HelpButton},
    {"--item-help", &CPeerOptions::ItemHelp},
    {"--no-shadow", &CPeerOptions::NoShadow},
    {"--shadow", &CPeerOptions::NoShadow},  // no window has a shadow: accepted either way
    {"--ascii-lines", &CPeerOptions::AsciiLines},
    {"--no-lines", &CPeerOptions::AsciiLines},
    {"--colors", &CPeerOptions::Colors},
    {"--cr-wrap", &CPeerOptions::CrWrap},
    {"--no-collapse", &CPeerOptions::NoCollapse},
    {"--trim", &CPeerOptions::Trim},
    {"--quoted", &CPeerOptions::Quoted},
    {"--no-nl-expand", &CPeerOptions::NoNewlineExpand},
    {"--keep-window", &CPeerOptions::KeepWindow},
    {"--keep-tite", &CPeerOptions::KeepWindow},
};

// The same pairing as CFlag for options that take one word. Where two names share a member, the
// one given last counts, since each overwrites the string.
struct CValued {
    const char* Name;
    std::string CPeerOptions::*Field;
};

constexpr CValued Valued[] = {
    {"--title", &CPeerOptions::Title},
    {"--backtitle", &CPeerOptions::BackTitle},
    {"--ok-label", &CPeerOptions::OkLabel},
    {"--ok-button", &CPeerOptions::OkLabel},
    {"--cancel-label", &CPeerOptions::CancelLabel},
    {"--cancel-button", &CPeerOptions::CancelLabel},
    {"--yes-label", &CPeerOptions::YesLabel},
    {"--yes-button", &CPeerOptions::YesLabel},
    {"--no-label", &CPeerOptions::NoLabel},
    {"--no-button", &CPeerOptions::NoLabel},
    {"--extra-label", &CPeerOptions::ExtraLabel},
    {"--help-label", &CPeerOptions::HelpLabel},
    {"--default-item", &CPeerOptions::DefaultItem},
    {"--default-button", &CPeerOptions::DefaultButton},
    {"--output-separator", &CPeerOptions::OutputSeparator},
    {"--separator", &CPeerOptions::OutputSeparator},
};

// Holds the cursor, the options so far and the request being built, so one parser serves one
// command line. The take methods report a problem through fail and return early; the loop in Parse
// then stops because the request is no longer valid.
class CDialogParser {
public:
    explicit CDialogParser(const std::vector<std::string>& words) : words(words) {}

    // --help and the two version options do not stop the loop: a bad word after them still makes
    // the request invalid. They only lift the demand for at least one box, which an empty command
    // line fails.
    CPeerRequest Parse()
    {
        while (request.Valid && at < words.size()) {
            takeWord();
        }
        if (request.Valid && !request.Help && !request.Version && !request.PrintVersion && request.Boxes.empty()) {
            fail(_("no box given"));
        }
        // The options as they stand after the last word. They can differ from the copy kept for a
        // box, because options given after it are included here.
        request.Options = options;
        return request;
    }

private:
    void fail(const std::string& problem)
    {
        // Only the first problem is kept, so a later call cannot replace the message that names
        // the real cause.
        if (request.Valid) {
            request.Valid = false;
            request.ErrorStatus = DialogErrorStatus;
            request.Problem = problem;
        }
    }

    // Takes the next word whatever it looks like: in "--title --menu" the title becomes "--menu"
    // and no box starts. Only the end of the command line counts as a missing value.
    bool takeValue(const std::string& name, std::string& value)
    {
        if (at >= words.size()) {
            fail(Filled(_("{1} needs a value"), {name}));
            return false;
        }
        value = words[at++];
        return true;
    }

    bool takeNumber(const std::string& name, int& value)
    {
        std::string text;
        if (!takeValue(name, text)) {
            return false;
        }
        if (!ParsePeerNumber(text, value)) {
            fail(Filled(_("{1}: {2} is not a number"), {name, QuotedInProblem(text)}));
            return false;
        }
        return true;
    }

    // Reads one word and whatever belongs to it. Box names are tried before options, and the
    // refused names before the general "--" test, so that each word gets the most specific
    // message. A word with a single dash, or an empty one, ends at the last message.
    void takeWord()
    {
        const std::string word = words[at++];
        if (word == "--and-widget") {
            return;  // the next box starts with the next box option
        }
        for (const CDialogBox& box : Boxes) {
            if (word == box.Option) {
                return takeBox(box);
            }
        }
        if (takeOption(word)) {
            return;
        }
        for (const char* option : OptionsNotBuilt) {
            if (word == option) {
                return fail(Filled(_("{1} is an option of dialog's that torvane does not build yet"), {word}));
            }
        }
        if (word.compare(0, 2, "--") == 0) {
            return fail(Filled(_("unknown option {1}"), {QuotedInProblem(word)}));
        }
        fail(Filled(_("expected a box option, got {1}"), {QuotedInProblem(word)}));
    }

    // True means the name was recognised, not that its value was good. A bad value has already
    // been reported by then, and returning false would send takeWord on to treat the option as
    // unknown.
    bool takeOption(const std::string& word)
    {
        for (const CFlag& flag : Flags) {
            if (word == flag.Name) {
                // Every flag sets its member to true except --shadow, which shares NoShadow with
                // --no-shadow and clears it. With both given, the last one counts.
                options.*flag.Field = flag.Field != &CPeerOptions::NoShadow || word == "--no-shadow";
                return true;
            }
        }
        for (const CValued& option : Valued) {
            if (word == option.Name) {
                takeValue(word, options.*option.Field);
                return true;
            }
        }
        // These two and --output-fd write the same member, so the last of the three on the command
        // line decides.
        if (word == "--stdout" || word == "--stderr") {
            options.OutputDescriptor = word == "--stdout" ? 1 : 2;
            return true;
        }
        if (word == "--output-fd") {
            if (takeNumber(word, options.OutputDescriptor) && options.OutputDescriptor < 0) {
                fail(_("--output-fd needs a descriptor"));
            }
            return true;
        }
        if (word == "--max-input") {
            takeNumber(word, options.MaxInput);
            return true;
        }
        if (word == "--timeout") {
            takeNumber(word, options.TimeoutSeconds);
            return true;
        }
        if (word == "--begin") {
            // Two words, the row first. The column is read only when the row was a number.
            if (takeNumber(word, options.BeginRow)) {
                takeNumber(word, options.BeginColumn);
            }
            return true;
        }
        if (word == "--help") {
            request.Help = true;
            return true;
        }
        if (word == "--version") {
            request.Version = true;
            return true;
        }
        if (word == "--print-version") {
            request.PrintVersion = true;
            return true;
        }
        return false;
    }

    // The words of one box, up to the next option that starts with "--"
    // where the box takes no more (its entries end there too).
    void takeBox(const CDialogBox& kind)
    {
        CPeerBox box;
        box.Box = kind.Box;
        box.Option = kind.Option;
        std::vector<std::string> operands;
        // Stops without consuming the ending word, which takeWord reads next. Any other option
        // here is taken as an operand: "--msgbox Hi 5 20 --title T" gives five operands and fails,
        // so a box's options must stand before it.
        while (at < words.size() && !isBoxEnd(words[at])) {
            operands.push_back(words[at++]);
        }
        // Must come before the count checks: these boxes may lack the text, so their words do not
        // start with the text, height and width that the code below relies on.
        if (kind.Box == TPeerBox::ProgressBox || kind.Box == TPeerBox::ProgramBox || kind.Box == TPeerBox::PrgBox) {
            return takeOutputBox(kind, operands, box);
        }
        // For --inputbox fixed is 4 and least is 3, so the initial text may be left out. The later
        // indexing of operands relies on least having been checked here.
        const std::size_t fixed = 3 + static_cast<std::size_t>(kind.Extra);
        const std::size_t least = fixed - static_cast<std::size_t>(kind.Optional);
        if (operands.size() < least) {
            return fail(box.Option + " needs " + std::to_string(least) + " arguments, got "
                + std::to_string(operands.size()));
        }
        if (kind.PerEntry == 0 && operands.size() > fixed) {
            return fail(Filled(_("{1} takes at most {2} arguments, got {3}"),
                {box.Option, std::to_string(fixed), std::to_string(operands.size())}));
        }
        box.Text = operands[0];
        if (!ParsePeerNumber(operands[1], box.Height) || !ParsePeerNumber(operands[2], box.Width)) {
            return fail(Filled(_("{1}: the height and the width must be numbers"), {box.Option}));
        }
        if (!takeBoxExtra(kind, operands, box)) {
            return;
        }
        request.Boxes.push_back(box);
        // Pushed together with the box, so that BoxOptions[i] always belongs to Boxes[i]. It is a
        // copy: options given later do not reach it, but those set so far carry on to the
        // following boxes.
        request.BoxOptions.push_back(options);
    }

    // Reads what follows the text, height and width. Cases that break out of the switch are lists
    // and share the entry code below it; the others return from within it.
    bool takeBoxExtra(const CDialogBox& kind, const std::vector<std::string>& operands, CPeerBox& box)
    {
        const std::size_t fixed = 3 + static_cast<std::size_t>(kind.Extra);
        switch (kind.Box) {
        case TPeerBox::InputBox:
        case TPeerBox::PasswordBox:
            box.Init = operands.size() > 3 ? operands[3] : std::string();
            return true;
        case TPeerBox::Gauge:
            // Without the fourth word Percent keeps the value a new CPeerBox has.
            if (operands.size() > 3 && !ParsePeerNumber(operands[3], box.Percent)) {
                fail(Filled(_("{1}: the percentage must be a number"), {box.Option}));
                return false;
            }
            return true;
        case TPeerBox::MixedGauge:
            return takeMixedGauge(operands, box);
        case TPeerBox::TimeBox:
        case TPeerBox::RangeBox:
        case TPeerBox::Calendar:
            for (std::size_t i = 3; i < operands.size(); ++i) {
                int number = 0;
                if (!ParsePeerNumber(operands[i], number)) {
                    fail(Filled(_("{1}: {2} is not a number"), {box.Option, QuotedInProblem(operands[i])}));
                    return false;
                }
                box.Numbers.push_back(number);
            }
            // Always leaves three numbers: "--timebox T 0 0 12" gives 12, -1, -1.
            while (box.Numbers.size() < 3) {
                box.Numbers.push_back(-1);  // a time box's missing fields are now's
            }
            return true;
        case TPeerBox::Pause:
            if (!ParsePeerNumber(operands[3], box.Seconds)) {
                fail(Filled(_("{1}: the seconds must be a number"), {box.Option}));
                return false;
            }
            return true;
        case TPeerBox::Menu:
        case TPeerBox::Checklist:
        case TPeerBox::RadioList:
        case TPeerBox::TreeView:
        case TPeerBox::BuildList:
        case TPeerBox::InputMenu:
            break;
        case TPeerBox::Form:
        case TPeerBox::PasswordForm:
        case TPeerBox::MixedForm:
            return takeFields(kind, operands, box);
        default:
            return true;
        }
        if (!ParsePeerNumber(operands[3], box.ListHeight)) {
            fail(Filled(_("{1}: the list height must be a number"), {box.Option}));
            return false;
        }
        const bool menu = kind.Box == TPeerBox::Menu || kind.Box == TPeerBox::InputMenu;
        const bool tree = kind.Box == TPeerBox::TreeView;
        // A menu entry is 2 words, 1 with --no-items, and 2 again with --item-help as well; a
        // checklist entry is 3, 2 and 3. It never falls to 0, so the remainder below is safe to
        // take. A tree entry stays at 4 words, both options being ignored for it.
        std::size_t perEntry = static_cast<std::size_t>(kind.PerEntry) - (options.NoItem && !tree ? 1 : 0)
            + (options.ItemHelp && !tree ? 1 : 0);
        // Cannot wrap below zero: no list box has optional words, so takeBox has already required
        // at least fixed operands.
        const std::size_t left = operands.size() - fixed;
        if (left % perEntry != 0) {
            fail(Filled(_("{1}: each entry takes {2} arguments"), {box.Option, std::to_string(perEntry)}));
            return false;
        }
        for (std::size_t entry = fixed; entry < operands.size(); entry += perEntry) {
            CPeerItem item;
            std::size_t next = entry;
            item.Tag = operands[next++];
            if (!options.NoItem || tree) {
                item.Item = operands[next++];
            }
            if (!menu) {
                // Only "on", in any letter case, selects the entry; any other word leaves it off.
                item.On = strcasecmp(operands[next++].c_str(), "on") == 0;
            }
            if (tree && !ParsePeerNumber(operands[next++], item.Depth)) {
                // The condition has already moved next past the depth, hence next - 1 for the word
                // to show.
                fail(Filled(_("{1}: {2} is no depth"), {box.Option, QuotedInProblem(operands[next - 1])}));
                return false;
            }
            if (options.ItemHelp && !tree) {
                item.Help = operands[next++];
            }
            box.Items.push_back(item);
        }
        return true;
    }

    // The percentage, then tag and state pairs.
    bool takeMixedGauge(const std::vector<std::string>& operands, CPeerBox& box)
    {
        if (!ParsePeerNumber(operands[3], box.Percent)) {
            fail(Filled(_("{1}: the percentage must be a number"), {box.Option}));
            return false;
        }
        if ((operands.size() - 4) % 2 != 0) {
            fail(Filled(_("{1}: each entry takes {2} arguments"), {box.Option, "2"}));
            return false;
        }
        // This index runs over operands and hides the member of the same name; the parser's own
        // cursor does not move here.
        for (std::size_t at = 4; at < operands.size(); at += 2) {
            CPeerItem item;
            item.Tag = operands[at];
            // The state word is stored as the item's text, unread and unchecked.
            item.Item = operands[at + 1];
            box.Items.push_back(item);
        }
        return true;
    }

    // [text] height width, and prgbox's command before the height.
    void takeOutputBox(const CDialogBox& kind, const std::vector<std::string>& operands, CPeerBox& box)
    {
        // The count without the text. With --prgbox, three words are command, height and width,
        // and four put the text first; the other two boxes take two or three.
        const std::size_t least = kind.Box == TPeerBox::PrgBox ? 3 : 2;
        if (operands.size() < least || operands.size() > least + 1) {
            return fail(box.Option + " takes " + std::to_string(least) + " or " + std::to_string(least + 1)
                + " arguments, got " + std::to_string(operands.size()));
        }
        std::size_t next = 0;
        if (operands.size() == least + 1) {
            box.Text = operands[next++];
        }
        if (kind.Box == TPeerBox::PrgBox) {
            box.Command = operands[next++];
        }
        if (!ParsePeerNumber(operands[next], box.Height) || !ParsePeerNumber(operands[next + 1], box.Width)) {
            return fail(Filled(_("{1}: the height and the width must be numbers"), {box.Option}));
        }
        request.Boxes.push_back(box);
        request.BoxOptions.push_back(options);
    }

    // A form's fields: label y x item y x flen ilen, and mixedform's itype.
    bool takeFields(const CDialogBox& kind, const std::vector<std::string>& operands, CPeerBox& box)
    {
        const std::size_t fixed = 4;
        const std::size_t perField = static_cast<std::size_t>(kind.PerEntry);
        if (!ParsePeerNumber(operands[3], box.FormHeight)) {
            fail(Filled(_("{1}: the form height must be a number"), {box.Option}));
            return false;
        }
        if ((operands.size() - fixed) % perField != 0) {
            fail(Filled(_("{1}: each field takes {2} arguments"), {box.Option, std::to_string(perField)}));
            return false;
        }
        for (std::size_t at = fixed; at < operands.size(); at += perField) {
            CPeerField field;
            field.Label = operands[at];
            field.Text = operands[at + 3];
            // Entry i - 1 is the target of word i after the label. The null holds the place of the
            // item's text, which is no number and was copied above. Kind is reached only with
            // mixedform's 9 words per field; with 8 the loop ends at MaxCharacters.
            int* const numbers[] = {&field.LabelRow, &field.LabelColumn, nullptr, &field.FieldRow, &field.FieldColumn,
                &field.FieldColumns, &field.MaxCharacters, &field.Kind};
            for (std::size_t i = 1; i < perField; ++i) {
                if (numbers[i - 1] != nullptr && !ParsePeerNumber(operands[at + i], *numbers[i - 1])) {
                    fail(Filled(_("{1}: {2} is not a number"), {box.Option, QuotedInProblem(operands[at + i])}));
                    return false;
                }
            }
            // This form's words carry no type, so each field is given the kind here.
            if (kind.Box == TPeerBox::PasswordForm) {
                field.Kind = 1;
            }
            box.Fields.push_back(field);
        }
        return true;
    }

    // A box's words end at --and-widget or at the next box option.
    static bool isBoxEnd(const std::string& word)
    {
        // A match counts wherever the word stands, so a box's text or tag cannot be exactly a box
        // option's name: "--msgbox --menu 0 0" leaves --msgbox with no operands.
        if (word == "--and-widget") {
            return true;
        }
        for (const CDialogBox& box : Boxes) {
            if (word == box.Option) {
                return true;
            }
        }
        return false;
    }

    // A reference, not a copy: the caller's vector must outlive the parser.
    const std::vector<std::string>& words;
    std::size_t at = 0;
    CPeerOptions options;
    CPeerRequest request;
};

} // namespace

// The parser lives only for this expression, so its reference to words cannot outlast the call;
// the request is returned by value.
CPeerRequest ParseDialogArguments(const std::vector<std::string>& words)
{
    return CDialogParser(words).Parse();
}

} // namespace Command
} // namespace Torvane
