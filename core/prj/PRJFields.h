// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fields of the track editor's binary project file (.prj) that this program reads or writes.
// Each is a fixed run of bytes at a fixed offset holding text in the 8-bit code page, padded with
// NUL bytes; numbers are stored as decimal text. Every other byte belongs to the editor.
#include <cstddef>
#include <string>

namespace vpm {

/// One field: offset from the start of the file and width, both in bytes.
struct PRJField {
  size_t offset;
  size_t width;
  size_t End() const { return offset + width; }
};

namespace prj {
inline constexpr PRJField kProjectName{10, 128};
inline constexpr PRJField kTrackName{142, 128};
inline constexpr PRJField kAuthor{270, 128};
inline constexpr PRJField kSmoothDist{400, 10};
inline constexpr PRJField kNumberOfTrees{1016, 10};
inline constexpr PRJField kSkyCube{1286, 38};
inline constexpr PRJField kFogRed{1550, 4};
inline constexpr PRJField kFogGreen{1555, 4};
inline constexpr PRJField kFogBlue{1560, 4};
inline constexpr PRJField kAmbient{1565, 4};
inline constexpr PRJField kAmbient2{1581, 4};  ///< second copy of the ambient brightness
inline constexpr PRJField kAmbient3{1597, 4};  ///< third copy
inline constexpr PRJField kSunHeading{1613, 5};
inline constexpr PRJField kSunPitch{1618, 5};
inline constexpr PRJField kSunRed{1623, 4};
inline constexpr PRJField kSunGreen{1628, 4};
inline constexpr PRJField kSunBlue{1633, 4};
inline constexpr PRJField kStrength{1759, 10};
inline constexpr PRJField kTexture{2033, 260};
inline constexpr PRJField kTexturePer{2293, 260};
inline constexpr PRJField kDispMap{2553, 260};
inline constexpr PRJField kDispMapPer{2813, 260};

/// The sky cube is written over its first 37 bytes only: the 38th is never touched.
inline constexpr size_t kSkyCubeWritten = 37;
}  // namespace prj

/// A field's value: its bytes up to the first NUL, or all of them when it holds none.
/// `file` must hold the whole field (field.End() <= file.size()).
std::string PRJFieldText(const std::string& file, const PRJField& field);

}  // namespace vpm
