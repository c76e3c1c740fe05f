/*
 * Holds the table of script commands and turns script text into checked lines. Handlers are stored
 * by Add but not called here: ParseScript looks up a line's first word with Find, then walks the
 * command's argument kinds, cutting words off the remaining text as it goes. Commands must
 * therefore be added before the script that uses them is parsed.
 */
#include "ScriptCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace WenloSoft::App {

void ScriptCommandSet::Add(const std::string& name, std::vector<ArgKind> args, std::string help,
                           ScriptHandler handler) {
  // Adding a name again replaces the earlier command.
  _commands[name] = ScriptCommand{std::move(args), std::move(handler), std::move(help)};
}

// The pointer stays good while further commands are added, since map entries do not move.
const ScriptCommand* ScriptCommandSet::Find(const std::string& name) const {
  auto it = _commands.find(name);
  return it == _commands.end() ? nullptr : &it->second;
}

namespace {
bool IsInt(const std::string& s) {
  // Without this test an empty word would pass, as parsing stops at its end at once.
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  (void)v;
  // The whole word must be used up: "12x" stops at the x and is refused. errno catches values
  // beyond 64 bits.
  return errno == 0 && end && *end == '\0';
}

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod also accepts "inf" and "nan"; isfinite refuses them.
  return errno == 0 && end && *end == '\0' && std::isfinite(v);
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
}  // namespace

std::string ScriptCommandSet::HelpText() const {
  std::ostringstream out;
  for (const auto& [name, command] : _commands) out << "  " << command.help << '\n';
  return out.str();
}

std::optional<std::vector<ScriptLine>> ParseScript(const std::string& source, const ScriptCommandSet& commands,
                                                   ScriptError& error) {
  std::vector<ScriptLine> lines;
  std::istringstream in(source);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::string text = Trim(raw);
    // A '#' counts only as the first character; further along it belongs to the arguments.
    if (text.empty() || text[0] == '#') continue;
    ScriptLine line;
    line.number = number;
    line.text = text;
    size_t space = text.find_first_of(" \t");
    line.command = text.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : Trim(text.substr(space));
    const ScriptCommand* command = commands.Find(line.command);
    if (!command) {
      error = {number, text, "unknown command '" + line.command + "'"};
      return std::nullopt;
    }
    for (size_t i = 0; i < command->args.size(); ++i) {
      ArgKind kind = command->args[i];
      // Both kinds add exactly one argument, empty if an OptionalRest finds nothing, so handlers
      // can index it without a size check. "wait-log 5 a b" gives "5" and "a b".
      if (kind == ArgKind::Rest || kind == ArgKind::OptionalRest) {
        if (rest.empty() && kind == ArgKind::Rest) {
          error = {number, text, "missing text after '" + line.command + "'"};
          return std::nullopt;
        }
        line.args.push_back(rest);
        rest.clear();
        break;
      }
      size_t cut = rest.find_first_of(" \t");
      std::string word = rest.substr(0, cut);
      rest = cut == std::string::npos ? std::string() : Trim(rest.substr(cut));
      if (word.empty()) {
        error = {number, text, "'" + line.command + "' needs " + std::to_string(command->args.size()) + " argument(s)"};
        return std::nullopt;
      }
      if ((kind == ArgKind::Int && !IsInt(word)) || (kind == ArgKind::Number && !IsNumber(word))) {
        error = {number, text, std::string("argument '") + word + "' is not " +
                                   (kind == ArgKind::Int ? "a whole number" : "a number")};
        return std::nullopt;
      }
      line.args.push_back(word);
    }
    // Text is left over only when the shape has no trailing rest argument, as in "frames 5 6".
    if (!rest.empty()) {
      error = {number, text, "unexpected '" + rest + "' after the arguments of '" + line.command + "'"};
      return std::nullopt;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace WenloSoft::App
