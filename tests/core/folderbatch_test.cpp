// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderBatch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "runtime/RuntimeError.h"
#include "support/TempDir.h"

using namespace vpm;
using namespace vpm::platform;
using vpm::test::TempDir;

namespace {

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<std::string> NativeNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return Sorted(names);
}

TEST(FolderBatch, ListsEveryRegularFileHiddenOnesToo) {
  TempDir dir;
  dir.Write("F/Rock.slt", "r");
  dir.Write("F/.hidden", "h");
  dir.Write("F/Sub/inner.slt", "i");
  std::filesystem::create_symlink(dir.Native("F/Rock.slt"), dir.Native("F/Link.slt"));
  EXPECT_EQ(Sorted(ListFolderFiles(dir.Win("f"))), (std::vector<std::string>{".hidden", "Link.slt", "Rock.slt"}));
  EXPECT_TRUE(ListFolderFiles(dir.Win("Missing")).empty());
}

TEST(FolderBatch, CopiesOnlyNamesTheFolderDoesNotHoldInAnyCase) {
  TempDir dir;
  dir.Write("UM/Tree.slt", "tree bytes");
  chmod(dir.Native("UM/Tree.slt").c_str(), 0640);
  dir.Write("UM/SLTFiles/TREE_TD_002.SLT", "kept");
  std::filesystem::create_directory(dir.Native("UM/SLTFiles/Tree_TD_004.slt"));
  const auto results = CopyFileToNewNames(
      dir.Win("UM\\Tree.slt"), dir.Win("um\\sltfiles"),
      {"Tree_TD_001.slt", "Tree_TD_002.slt", "Tree_TD_003.slt", "Tree_TD_004.slt", "tree_td_001.slt"});
  EXPECT_EQ(results, (std::vector<int>{0, kErrFileAlreadyExists, 0, kErrPermissionDenied, kErrFileAlreadyExists}));
  EXPECT_EQ(NativeNames(dir.Native("UM/SLTFiles")),
            (std::vector<std::string>{"TREE_TD_002.SLT", "Tree_TD_001.slt", "Tree_TD_003.slt", "Tree_TD_004.slt"}));
  EXPECT_EQ(dir.Read("UM/SLTFiles/Tree_TD_001.slt"), "tree bytes");
  EXPECT_EQ(dir.Read("UM/SLTFiles/TREE_TD_002.SLT"), "kept");
  struct stat src, copy;
  ASSERT_EQ(stat(dir.Native("UM/Tree.slt").c_str(), &src), 0);
  ASSERT_EQ(stat(dir.Native("UM/SLTFiles/Tree_TD_003.slt").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mode & 0777, 0640u);
  EXPECT_EQ(copy.st_mtim.tv_sec, src.st_mtim.tv_sec);
}

TEST(FolderBatch, FailuresComePerName) {
  TempDir dir;
  dir.Write("UM/Tree.slt", "tree");
  dir.Write("UM/SLTFiles/keep.txt", "");
  EXPECT_EQ(CopyFileToNewNames(dir.Win("UM\\Missing.slt"), dir.Win("UM\\SLTFiles"), {"a.slt", "b.slt"}),
            (std::vector<int>{kErrFileNotFound, kErrFileNotFound}));
  EXPECT_EQ(CopyFileToNewNames(dir.Win("UM\\Tree.slt"), dir.Win("UM\\NoFolder"), {"a.slt"}),
            (std::vector<int>{kErrPathNotFound}));
  SetFaultHook([](FileOp op, const std::string& path) {
    return op == FileOp::Copy && path.find("b.slt") != std::string::npos ? 61 : 0;
  });
  EXPECT_EQ(CopyFileToNewNames(dir.Win("UM\\Tree.slt"), dir.Win("UM\\SLTFiles"), {"a.slt", "b.slt", "c.slt"}),
            (std::vector<int>{0, 61, 0}));
  SetFaultHook({});
  EXPECT_EQ(NativeNames(dir.Native("UM/SLTFiles")), (std::vector<std::string>{"a.slt", "c.slt", "keep.txt"}))
      << "no temporary file is left behind";
}

}  // namespace
