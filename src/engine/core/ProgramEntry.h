#pragma once

// The process entry: crash handler, command line, single instance, engine.
// Returns the process exit code.
int runProgram(int argc, char** argv);
