#pragma once
// A behaviour that writes every callback it gets into a shared journal, for order tests.

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace vantorum::testing {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
  public:
    Recorder(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update(float) override { note("update"); }
    void fixedUpdate(float) override { note("fixed"); }
    void onGUI() override { note("gui"); }
    void onTap() override { note("tap"); }
    void onTriggerEnter(GameObject& other) override { note("enter " + other.name()); }
    void onTriggerExit(GameObject& other) override { note("exit " + other.name()); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }

  private:
    void note(const std::string& what) { journal_->push_back(name_ + ":" + what); }
    Journal* journal_;
    std::string name_;
};

/// The journal entries that end with `what`, in order (e.g. every ":update").
inline Journal only(const Journal& j, const std::string& what) {
    Journal out;
    for (const auto& e : j)
        if (e.size() >= what.size() && e.compare(e.size() - what.size(), what.size(), what) == 0)
            out.push_back(e);
    return out;
}

}  // namespace vantorum::testing
