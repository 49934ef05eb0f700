#pragma once

#include <array>
#include <string>
#include <vector>

namespace testing_support {

/// Runs a program found on PATH with `arguments` (the first is its name) and waits
/// for it; its exit code, or -1 when it could not be started or did not exit.
int RunProgram(const std::vector<std::string>& arguments);

/// Whether an executable file `program` lies in one of the folders of PATH, as
/// the shell would find it.
bool ProgramOnPath(const std::string& program);

/// The colour of the test picture at (x, y): red left and blue right inside the
/// 224 x 179 area, green outside it, so that scaling or a shifted crop shows.
std::array<unsigned char, 3> PatternColour(int x, int y);

/// Writes a `width` x `height` JPEG of the test picture to `path` with libjpeg-turbo's
/// cjpeg (quality 95, plus `options`, e.g. "-progressive"). Fails the test when
/// cjpeg does not succeed.
void MakeJpeg(const std::string& path, int width, int height, const std::vector<std::string>& options = {});

} // namespace testing_support
