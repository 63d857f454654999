#pragma once
// Runs the built tsln-tool with arguments and collects its output lines.
#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"

struct ToolRun {
  int status = -1;
  std::vector<std::string> lines;
};

// The tool's messages to the player go to standard error: `withErrors`
// collects them among the lines.
inline ToolRun Tool(const std::string& arguments, bool withErrors = false) {
  const std::string command = (testing_support::DataFolder() / "tsln-tool").string() + " " + arguments +
                              (withErrors ? " 2>&1" : " 2>/dev/null");
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    run.lines.push_back(text);
  }
  run.status = pclose(pipe);
  return run;
}
