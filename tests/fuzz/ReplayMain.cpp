// Runs every file of the given folders (or the given files) through the fuzz target once, so that
// the saved corpus and every crash ever found stay ordinary regression tests under any compiler.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

namespace {

bool RunOne(const std::filesystem::path& File) {
  std::ifstream In(File, std::ios::binary);
  if (!In) {
    std::fprintf(stderr, "cannot read %s\n", File.c_str());
    return false;
  }
  const std::vector<char> Bytes{std::istreambuf_iterator<char>(In),
                                std::istreambuf_iterator<char>()};
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size());
  return true;
}

} // namespace

int main(int argc, char** argv) {
  int Count = 0;
  bool Ok = true;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path Arg(argv[i]);
    if (std::filesystem::is_directory(Arg)) {
      for (const auto& Entry : std::filesystem::directory_iterator(Arg))
        if (Entry.is_regular_file()) {
          Ok = RunOne(Entry.path()) && Ok;
          ++Count;
        }
    } else {
      Ok = RunOne(Arg) && Ok;
      ++Count;
    }
  }
  std::printf("replayed %d inputs\n", Count);
  return Ok && Count > 0 ? 0 : 1;
}
