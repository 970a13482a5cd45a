#pragma once
// The roots of the toolkit: objects, owned components and the notify event.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TObject {
public:
  virtual ~TObject() = default;
};

// A handler bound to a method of a form; Sender is the object whose event it is.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component owns the components made through Own and destroys them, the last made first,
// when it is destroyed itself.
class TComponent : public TObject {
public:
  TComponent() = default;
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return FName; }
  virtual void SetName(const std::string& Value) { FName = Value; }

  template <class T, class... TArgs> T* Own(TArgs&&... Args) {
    auto Component = std::make_unique<T>(std::forward<TArgs>(Args)...);
    T* Result = Component.get();
    FComponents.push_back(std::move(Component));
    return Result;
  }

protected:
  void DestroyComponents();

private:
  std::string FName;
  std::vector<std::unique_ptr<TComponent>> FComponents;
};
