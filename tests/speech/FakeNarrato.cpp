// Stands in for narrato in the speech client's tests. Run in a test's
// folder, it appends its whole argument vector to "narrato.log", one argument
// a line, and copies "fake-source.wav" (when there is one) to the file named
// by its first argument.
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    {
        std::ofstream log("narrato.log", std::ios::binary | std::ios::app);
        for (int i = 0; i < argc; ++i) log << argv[i] << '\n';
    }
    std::error_code error;
    if (argc >= 2 && std::filesystem::exists("fake-source.wav", error)) {
        std::filesystem::copy_file("fake-source.wav", argv[1], std::filesystem::copy_options::overwrite_existing,
                                   error);
    }
    return 1;
}
