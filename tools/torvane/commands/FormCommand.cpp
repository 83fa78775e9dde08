// `torvane form`: several fields at once (Torvane/TaskDialogs.h); the result
// is one line per field, in order.

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "commands/CommandSupport.h"
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"
#include "terminal/FullScreenSession.h"
#include "Torvane/TaskDialogs.h"

namespace Torvane {
namespace Command {
namespace {

// Labels are compared byte for byte, as given on the command line. Fields that share a label are
// all required, and a required label that matches no field changes nothing here.
bool isRequired(const CArguments& arguments, const std::string& label)
{
    for (const std::string& required : arguments.RequiredLabels) {
        if (required == label) {
            return true;
        }
    }
    return false;
}

bool hasPasswordField(const CArguments& arguments)
{
    for (const CFormFieldArgument& field : arguments.FormFields) {
        if (field.Password) {
            return true;
        }
    }
    return false;
}

// Builds the fields in command-line order. The order matters because results are delivered by
// position, one line per field, without labels.
Kestrum::CArray<ConsoleTools::CFormField> formFields(const CArguments& arguments)
{
    Kestrum::CArray<ConsoleTools::CFormField> fields;
    for (const CFormFieldArgument& argument : arguments.FormFields) {
        ConsoleTools::CFormField field;
        field.Label = SafeArgument(argument.Label);
        field.Default = DecodedArgument(argument.Default);
        // Stars, not nothing: among several fields the user must see which one takes the typing.
        field.Echo = argument.Password ? ConsoleTools::LE_Stars : ConsoleTools::LE_Text;
        // Looked up with the raw argument, not with field.Label, which has been through
        // SafeArgument and may differ from the required label.
        field.Required = isRequired(arguments, argument.Label);
        fields.Add(field);
    }
    return fields;
}

} // namespace

int RunForm(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    // The password check runs only when a field hides its typing, and before the terminal is
    // taken, so a refusal leaves the screen as it was. The command text is the example handed over
    // for the user.
    if (hasPasswordField(arguments)
        && HiddenResultWouldShow(context, TSubcommand::Form,
            "answers=$(torvane --stdout form --field User --password-field Password)")) {
        return ES_UsageError;
    }
    if (context.Plain) {
        return RunPlainForm(context, formFields(arguments));
    }
    if (!TakeDialogTerminal(context, TSubcommand::Form)) {
        return ES_Failed;
    }
    ConsoleTools::CFormOptions options;
    options.BracketedPaste = true;  // the guard turns it off on every way out
    options.MaxCharacters = arguments.MaxCharacters;
    options.TimeoutMilliseconds = arguments.TimeoutMilliseconds;
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    // Outlives the block below, so the full-screen session has ended before the values are
    // delivered.
    ConsoleTools::CFormResult filled;
    {
        CFullScreenSession screen(context.UseAlternateScreen);
        filled = ConsoleTools::ShowForm(SafeArgument(arguments.Caption), formFields(arguments), options);
    }
    const int status = DialogExitStatus(TSubcommand::Form, filled.Status);
    // Values go out only for ES_Done; a form left in another way delivers nothing, not even the
    // fields already filled.
    return status == ES_Done ? DeliverLines(context, TSubcommand::Form, filled.Values) : status;
}

} // namespace Command
} // namespace Torvane
