#include <cstdio>

int main() {
  std::puts("Miradone");
  return 0;
}
