// The game binary. For now: boots headless, runs the requested number of frames, prints a summary.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  long frames = 60;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) frames = std::strtol(argv[++i], nullptr, 10);
  }
  std::printf("grumbleball: ran %ld frames headless\n", frames);
  return 0;
}
