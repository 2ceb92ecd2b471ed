// The model's change notices as the main window gets them: one changed notice on its way at a time,
// however many changes a piece of work makes, and none lost around a not-modified notice.
#include "editor/base/EditorModelHost.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <memory>
#include <vector>

#include "platform/widgets/PostedMessage.h"

namespace {

// Records the posted messages it gets; a changed notice is taken as the main window takes it.
class NoticeWindow : public QObject {
 public:
  explicit NoticeWindow(TEditorModelHost& host) : host_(host) {}
  bool event(QEvent* event) override {
    if (event->type() != vl::PostedMessage::EventType()) return QObject::event(event);
    const int message = static_cast<vl::PostedMessage*>(event)->Message();
    if (message == TEditorModelHost::kProjectChangedMessage) host_.ChangedNoticeTaken();
    Messages.push_back(message);
    return true;
  }
  std::vector<int> Messages;

 private:
  TEditorModelHost& host_;
};

constexpr int kChanged = TEditorModelHost::kProjectChangedMessage;
constexpr int kNotModified = TEditorModelHost::kProjectNotModifiedMessage;

TEST(EditorModelHostTest, ManyChangesPostOneNoticeUntilItIsTaken) {
  TEditorModelHost host;
  NoticeWindow window(host);
  host.NoticeTarget = [&window] { return &window; };
  for (int i = 0; i < 1000; ++i) host.ProjectChanged(nullptr);
  QCoreApplication::sendPostedEvents(&window);
  EXPECT_EQ(window.Messages, std::vector<int>{kChanged});
  host.ProjectChanged(nullptr);
  QCoreApplication::sendPostedEvents(&window);
  EXPECT_EQ(window.Messages, (std::vector<int>{kChanged, kChanged}));
}

TEST(EditorModelHostTest, AChangeAfterANotModifiedNoticeIsSeenAfterIt) {
  TEditorModelHost host;
  NoticeWindow window(host);
  host.NoticeTarget = [&window] { return &window; };
  host.ProjectChanged(nullptr);
  host.ProjectNotModified(nullptr);
  host.ProjectChanged(nullptr);
  QCoreApplication::sendPostedEvents(&window);
  EXPECT_EQ(window.Messages, (std::vector<int>{kChanged, kNotModified, kChanged}));
}

TEST(EditorModelHostTest, ANoticeWithoutItsWindowIsNotWaitedFor) {
  TEditorModelHost host;
  QObject* target = nullptr;
  host.NoticeTarget = [&target] { return target; };
  host.ProjectChanged(nullptr);  // no window yet: dropped
  auto first = std::make_unique<NoticeWindow>(host);
  target = first.get();
  host.ProjectChanged(nullptr);
  // The window goes before it takes the notice; the next window still gets one.
  first.reset();
  auto second = std::make_unique<NoticeWindow>(host);
  target = second.get();
  host.ProjectChanged(nullptr);
  QCoreApplication::sendPostedEvents(second.get());
  EXPECT_EQ(second->Messages, std::vector<int>{kChanged});
}

}  // namespace
