#pragma once

#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

// Types a briefing line into its label one character at a time, with an
// underscore cursor and a click on every third character; the level scripts
// run it line by line during a mission's intro.
class TypingText : public eng::Behaviour<TypingText> {
 public:
  std::string InputText;
  eng::Ref<eng::ui::Text> OutputText;
  double typingSpeed = 0.1;  // seconds of game time per UTF-16 unit

 private:
  std::u16string typingText_CharacterArray;
  bool isTyping = false;
  std::u16string tempTypingText;

 public:
  eng::Ref<eng::AudioSource> _audioSource;
  eng::ClipRef typingSound;

 private:
  int typingLength = 0;

 public:
  // Types InputText into OutputText, one UTF-16 unit per `typingSpeed`
  // seconds of game time, and ends one wait and one frame after the last one.
  // The caller runs it as a step of its own sequence (co_await), so the run
  // belongs to the caller and hiding this object does not stop it.
  eng::Sequence Type();
  // How long Type takes for `line`, its last frame aside.
  double typingSeconds(const std::string& line) const;
  static const eng::MethodTable& methodTable();
};

}  // namespace game
