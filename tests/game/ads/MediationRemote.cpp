// Kept apart from the ad stand-ins' headers: the remote stand-in is scripted here.
#include "sdk/remoteconfig/RemoteConfig.h"

namespace ads_test {

void answerRemoteFetches() { sdk::RemoteConfig::instance().setScript(sdk::RemoteConfigScript::answering({})); }

}  // namespace ads_test
