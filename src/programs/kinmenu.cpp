#include <cstdio>

int main() {
  std::fputs("KINMENU: not built yet\n", stderr);
  return 1;
}
