#include "app/FakeHost.h"

namespace vpm {

void FakeHost::ShowModal(const std::string& formName) {
  shown.push_back(formName);
  FakeFormView& f = Form(formName);
  f.SetVisible(formName, true);
  auto it = onShow.find(formName);
  if (it != onShow.end() && it->second) it->second(f);
  f.SetVisible(formName, false);
}

std::string FakeHost::AskFile(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (fileAnswers.empty()) return "";
  std::string answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

}  // namespace vpm
