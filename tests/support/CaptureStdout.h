// Runs code with standard output (and optionally standard input) redirected,
// for byte-exact checks of what the toolkit writes.
#pragma once

#include <functional>
#include <string>

namespace TorvaneTest {

// Runs `body` with file descriptor 1 sent to a temporary file and returns every
// byte written to standard output meanwhile (the stream is flushed first).
// Standard output is not a terminal inside: GetConsoleSize gives 80 x 24.
std::string CaptureStdout(const std::function<void()>& body);

// Runs `body` with standard input reading `input` and then end of input; the
// stream's buffer and end-of-file indicator are reset before and after.
void WithStdin(const std::string& input, const std::function<void()>& body);

// Makes escape bytes readable in a failure message: "\x1b[4;3H", "\r\n".
std::string Printable(const std::string& bytes);

} // namespace TorvaneTest
