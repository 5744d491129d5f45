#pragma once

#include <string>
#include <vector>

struct WebMail;

// What the web services hand to the features above them: the attachments of claimed mail go
// through the reward granting, and the granting opens the bag when the player makes room.
// A claim is noted as sent before it goes out ("claim:<id>"); the server's confirmation turns the
// claims into one due reward ("mail:<ids>") in one save, which the grant settles. A claim a kill
// left behind is settled by the next mail list: granted when the server shows the mail claimed,
// forgotten when it does not.
namespace WebWiring {

// The loading mode of a game entered from the home scene or after character creation.
constexpr int kLoginFromHome = 4;

void install();
// The announcement board over the running scene.
void openAnnouncements();
// The mailbox over the running scene.
void openMailBox();
// The pets notice over the running scene, when it is due at the server's time.
void openPetsNotice();
// A login stored the player id: the analytics login (from the home scene) and the town's
// identity check when the town is open.
void onLoggedIn(int loadingType);
// The open town's identity check, with the play-time rules as its follow-ups.
void checkTownIdentity();
void noteClaimsSent(const std::vector<WebMail>& mails);
// The claimed mails' attachments: saved as due first, then granted; the grant settles them.
void grantMailRewards(const std::vector<WebMail>& mails);
void settleClaimsLeftBehind(const std::vector<WebMail>& list);
// Grants every confirmed reward still due; quiet, kept while the bag is full.
void grantDueRewards();
// The game reset's drop: the rewards still due and the mails already granted.
void dropTables();

}  // namespace WebWiring
