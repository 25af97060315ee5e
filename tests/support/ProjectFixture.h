// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes a track project folder for a test in a few lines: PRJ bytes, SCN, INI, Sound INI, TDF
// and TRN files. The defaults make a small valid National project (three static models, two of
// them SLT models, no sounds); every piece can be changed before Write():
//
//   ProjectFixture p(dir, "Dune");
//   p.Event("SUPERCROSS").Scn("Fog", "ColorRGB", "300,-5,x").Without(".trn");
//   std::string prj = p.Write();
#include <set>
#include <string>

#include "support/IniDoc.h"
#include "support/TempDir.h"

namespace vpm::test {

class ProjectFixture {
 public:
  /// A project `name` in the folder `dir`/`folder` (default: the project's name). Names are
  /// Windows names (code page 1252 bytes); the files get the matching native UTF-8 names.
  ProjectFixture(const TempDir& dir, std::string name = "Dune", std::string folder = "");

  /// The SCN, INI and Sound INI documents, to change freely.
  IniDoc& ScnDoc() { return scn_; }
  IniDoc& IniDocument() { return ini_; }
  IniDoc& SoundDoc() { return sound_; }

  /// Sets or removes an SCN key.
  ProjectFixture& Scn(const std::string& section, const std::string& key, const std::string& value);
  ProjectFixture& ScnRemove(const std::string& section, const std::string& key);
  /// Sets or removes a key of the resource INI file.
  ProjectFixture& Ini(const std::string& section, const std::string& key, const std::string& value);
  ProjectFixture& IniRemove(const std::string& section, const std::string& key);
  /// Sets a key of the Sound INI file (the file is written once anything is set).
  ProjectFixture& Sound(const std::string& section, const std::string& key, const std::string& value);

  /// [SceneInfo] EventType.
  ProjectFixture& Event(const std::string& type) { return Scn("SceneInfo", "EventType", type); }
  /// Replaces the static models by `count` models with realistic keys, the file names taken in
  /// turn from `files` ("Rock.slt,Tree.slt,Hay.x" style).
  ProjectFixture& Models(int count, const std::string& files = "Rock.slt");
  /// Adds static sound `i` (1-based) with the seven keys and raises NumStaticSounds to at least i.
  ProjectFixture& StaticSound(int i, const std::string& resource = "crowd1");
  /// Gives model `n` an object sound (the five sound keys).
  ProjectFixture& ModelSound(int n, const std::string& resource = "engine1");

  /// Raw file contents that replace the built documents.
  ProjectFixture& ScnText(std::string bytes);
  ProjectFixture& IniText(std::string bytes);
  ProjectFixture& SoundText(std::string bytes);
  ProjectFixture& PrjBytes(std::string bytes);

  /// Leaves a file out: ".prj", ".ini", ".scn", ".tdf", ".trn".
  ProjectFixture& Without(const std::string& ext);

  /// Writes the files (replacing earlier ones) and returns the PRJ file's Windows path.
  std::string Write();

  const std::string& Name() const { return name_; }
  /// Windows and native path of the project folder, and of a project file by its suffix
  /// (".scn", "_Sound.ini", "_Bak1" ...).
  std::string FolderWin() const;
  std::string FolderNative() const;
  std::string Win(const std::string& suffix) const;
  std::string Native(const std::string& suffix) const;
  /// Reads a project file back ("" when missing).
  std::string Read(const std::string& suffix) const;

 private:
  std::string NativeRelative(const std::string& suffix) const;
  const TempDir& dir_;
  std::string name_, folder_;
  IniDoc scn_, ini_, sound_;
  bool soundSet_ = false;
  std::string scnText_, iniText_, soundText_, prjBytes_;
  bool scnRaw_ = false, iniRaw_ = false, soundRaw_ = false, prjRaw_ = false;
  std::set<std::string> without_;
};

}  // namespace vpm::test
