-- The schemas of the warehouse database: dbo holds the warehouse tables, views, functions and
-- procedures (the compatibility objects are created there first); pos is the store's schema.
CREATE SCHEMA IF NOT EXISTS dbo;
CREATE SCHEMA IF NOT EXISTS pos;
