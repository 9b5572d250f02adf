-- SPDX-License-Identifier: GPL-3.0-or-later
-- The two roles of a Quilm site archive on PostgreSQL.
--
-- Quilm makes and upgrades the archive's tables itself, so this file does not create
-- them (a second copy of the schema here would drift from the program's). Make the
-- database, open it once with Quilm (as the database's owner or a superuser: that
-- creates the tables), then run this file as a superuser in that database:
--
--   psql -v ON_ERROR_STOP=1 -1 -d quilm -f quilm-site-roles.sql
--
-- and give the roles passwords (\password quilm_admin, \password quilm_workstation).
-- Running it again changes nothing.
--
-- quilm_admin owns the database, its schema and every table: it may do anything, and it
-- is the role a newer Quilm must connect as once to upgrade the tables.
--
-- quilm_workstation is what the workstations connect as. It reads everything and adds
-- downloads, records, conflicts and audit rows, but may not change or delete them. It
-- may update one thing: the loggers table, one summary row per logger, whose counters,
-- span and model the program rewrites after each download and whose identifier follows
-- the logger when it is renamed. The kept records themselves stay as they were written.

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'quilm_admin') THEN
    CREATE ROLE quilm_admin LOGIN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'quilm_workstation') THEN
    CREATE ROLE quilm_workstation LOGIN;
  END IF;
  EXECUTE format('ALTER DATABASE %I OWNER TO quilm_admin', current_database());
END
$$;

-- Nobody else makes tables here; the administrator does, when a newer Quilm upgrades.
ALTER SCHEMA public OWNER TO quilm_admin;
REVOKE CREATE ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO quilm_workstation;

-- The tables' sequences (their identity columns) follow their owner.
ALTER TABLE quilm_schema OWNER TO quilm_admin;
ALTER TABLE loggers OWNER TO quilm_admin;
ALTER TABLE downloads OWNER TO quilm_admin;
ALTER TABLE records OWNER TO quilm_admin;
ALTER TABLE conflicts OWNER TO quilm_admin;
ALTER TABLE audit OWNER TO quilm_admin;
-- Downloads waiting to be sent live on each workstation, never on the server.
ALTER TABLE waiting OWNER TO quilm_admin;
REVOKE ALL ON waiting FROM quilm_workstation;

-- The version is read at every connection to refuse an archive of a newer Quilm.
GRANT SELECT ON quilm_schema TO quilm_workstation;
GRANT SELECT, INSERT ON loggers, downloads, records, conflicts, audit TO quilm_workstation;
-- Keeping a download: the upsert of the logger's row sets catalogue_index (which locks
-- the row so that workstations keeping the same logger take turns), then the summary is
-- rewritten; renaming a logger changes its identifier. Not its key (id).
-- The row also holds the length and last hash of the logger's chain through its downloads
-- and audit entries, moved on by each one added (the entries themselves stay as written).
GRANT UPDATE (catalogue_index, identifier, model_code, record_count, first_time, last_time,
              download_count, conflict_count, gap_count, chain_length, chain_sha256)
  ON loggers TO quilm_workstation;
-- The keys of new loggers, downloads and audit rows.
GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO quilm_workstation;
