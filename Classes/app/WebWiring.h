#pragma once

#include <string>
#include <vector>

struct WebMail;

// What the web services hand to the features above them: the attachments of claimed mail go
// through the reward granting, and the granting opens the bag when the player makes room.
namespace WebWiring {

void install();
// The claimed mails' attachments: saved as due first, then granted; the grant settles them.
void grantMailRewards(const std::vector<WebMail>& mails);
// Grants every reward still due (left by a grant that was never saved); quiet, kept while the bag is full.
void grantDueRewards();

}  // namespace WebWiring
