/*
 * Decodes the messages a worker posts to the window into notices and passes each to whoever is
 * listening.
 */
#include "app/worker_mailbox.h"

#include <optional>
#include <utility>

namespace tizmo {

WorkerMailbox::WorkerMailbox(ui::AppContext& app)
    : window_(app, L"Tizmo Vorneo: buzón",
              [this](UINT msg, WPARAM wparam, LPARAM lparam) -> std::optional<LRESULT> {
                const std::optional<engine::WorkerNotice> notice =
                    engine::DecodeWorkerMessage(msg, wparam, lparam);
                // Empty marks a message that is no worker notice; 0 answers one that was, even
                // with nobody listening.
                if (!notice) return std::nullopt;
                listeners_.Notify(*notice);
                return 0;
              }) {}

engine::Subscription WorkerMailbox::Listen(std::function<void(const engine::WorkerNotice&)> heard) {
  return listeners_.Add(std::move(heard));
}

}  // namespace tizmo
