/*
 * Opens a database, reads its balances and coin ledger in one transaction and prints the totals,
 * the sums by kind and the accounts that differ. The return value is the verdict, which main
 * passes on as the exit code.
 */
#include "server/app/audit.hpp"

#include "server/db/open_storage.hpp"

namespace drovik::server {

int audit_database(const std::string& db, std::ostream& out) {
  const std::string path = database_label(db);
  std::string error;
  auto storage = open_storage(db, error);
  if (!storage) {
    out << "audit: cannot open the database " << path << ": " << error << "\n";
    return 2;
  }
  // Filled inside the transaction but printed after it, so no output is written while the
  // transaction is open.
  std::optional<LedgerAudit> audit;
  // One transaction: balances and ledger are read from the same moment.
  storage->transaction([&] {
    audit = storage->audit_ledger();
    return audit.has_value();
  });
  if (!audit) {
    out << "audit: cannot read the ledger of " << path << "\n";
    return 2;
  }
  out << "accounts " << audit->accounts << ", balances " << audit->balances << "\n";
  out << "ledger entries " << audit->entries << ", sum " << audit->ledger << "\n";
  for (const auto& kind : audit->by_kind) {
    out << "  " << kind.kind << ": " << kind.entries << " entries, " << kind.coins << "\n";
  }
  for (const auto& m : audit->mismatches) {
    out << "MISMATCH account " << m.account_id << ": balance " << m.balance << ", ledger "
        << m.ledger << "\n";
  }
  // The totals are compared as well as the accounts, so differing sums fail the audit even when no
  // single account is listed.
  if (!audit->mismatches.empty() || audit->balances != audit->ledger) {
    out << "audit: FAILED, " << audit->mismatches.size() << " accounts differ\n";
    return 1;
  }
  out << "audit: clean\n";
  return 0;
}

}  // namespace drovik::server
