#pragma once
// The base of every screen and dialog: finds the toolkit's buttons, labels and sprites below
// its object by object name.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

class TlnView : public plat::Component {
 public:
  TlnView() = default;
  // A copy (a template instantiated) finds its own widgets again: the maps are not copied.
  TlnView(const TlnView& o) : plat::Component(o) {}
  TlnView& operator=(const TlnView&) = delete;

  using ButtonMap = std::map<std::string, plat::ui::Button*>;
  using LabelMap = std::map<std::string, plat::ui::Label*>;
  using SpriteMap = std::map<std::string, plat::ui::Sprite*>;
  // Absent until their fill operation runs.
  const std::optional<ButtonMap>& Buttons() const { return buttons_; }
  const std::optional<LabelMap>& Labels() const { return labels_; }
  const std::optional<SpriteMap>& Sprites() const { return sprites_; }
  bool IsDestroyed() const { return isDestroyed_; }

  // Every button below (inactive ones too) enabled or disabled.
  void SetIsEnableButton(bool on);
  // Every panel below enabled or disabled, then the buttons likewise.
  void SetIsVisible(bool on);

 protected:
  void OnDestroy() override { ReleaseView(); }
  virtual void ReleaseView();

  void InitInternalLabel();
  void InitInternalButton();
  void InitInternalSprite();
  void RemoveLabel(const std::string& key);
  void RemoveButton(const std::string& key);
  void RemoveSprite(const std::string& key);
  void SetSpriteName(const std::string& key, const std::string& spriteName);

 private:
  std::optional<ButtonMap> buttons_;
  std::optional<LabelMap> labels_;
  std::optional<SpriteMap> sprites_;
  bool isDestroyed_ = false;
};

class TlnSimpleView : public TlnView {
 public:
  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<TlnSimpleView>(*this); }
  void InitLabel() { InitInternalLabel(); }
  void InitButton() { InitInternalButton(); }
  void InitSprite() { InitInternalSprite(); }
  using TlnView::SetSpriteName;
};
