-- The server half of the T-SQL bridge (platform/db/tsql, docs/tsql-bridge.md). Loaded first
-- into every sample database: the T-SQL functions and operators that the translated text relies
-- on, with T-SQL's meaning. Every object lives in schema dbo; the database searches dbo, public.
--
-- The functions that queries call on every row are single SQL expressions, so that PostgreSQL
-- inlines them into the plan instead of calling a function per row. It inlines a STRICT
-- function only when its body is strict as a whole: a body with CASE, coalesce, greatest or
-- nullif (which are not) is declared without STRICT and gives NULL for NULL by itself.
-- They are PARALLEL SAFE, so that a query calling them can still scan in parallel.

CREATE SCHEMA IF NOT EXISTS dbo;
CREATE SCHEMA IF NOT EXISTS pos;
SET search_path = dbo, public;
DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET search_path = dbo, public', current_database());
END $$;

-- Raising an error from an SQL expression (volatile, so that it is never evaluated ahead).
CREATE FUNCTION dbo.tsql_error(message text) RETURNS text
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RAISE EXCEPTION '%', message USING ERRCODE = '22023';
END $$;

-- Text to number as T-SQL converts it implicitly: blanks around the digits are allowed, an
-- empty text is 0, anything else that is not a number is an error.
CREATE FUNCTION dbo.tsql_tonum(v text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN btrim($1) = '' THEN 0::numeric ELSE btrim($1)::numeric END
$$;

-- ISNULL(a, b): b when a is NULL. (Both arguments share a type, as T-SQL converts b to a's.)
CREATE FUNCTION dbo.isnull(anycompatible, anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT coalesce($1, $2) $$;

-- LEN: characters without the trailing blanks.
CREATE FUNCTION dbo.len(text) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT length(rtrim($1, ' ')) $$;
CREATE FUNCTION dbo.len(numeric) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT length($1::text) $$;

-- REPLICATE: NULL for a negative count (PostgreSQL's repeat gives ''). The count is named
-- once, so that an expression passed as the count is evaluated once.
CREATE FUNCTION dbo.replicate(text, integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT repeat($1, nullif(greatest($2, -1), -1)) $$;

-- SPACE
CREATE FUNCTION dbo.space(integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT repeat(' ', nullif(greatest($1, -1), -1)) $$;

-- LTRIM/RTRIM of a number trim its text (PostgreSQL's own ltrim/rtrim of text are T-SQL's).
CREATE FUNCTION dbo.ltrim(numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text $$;
CREATE FUNCTION dbo.rtrim(numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text $$;

-- LEFT/RIGHT: a negative length is an error in T-SQL (PostgreSQL counts it from the other end).
CREATE FUNCTION dbo.tsql_left(text, integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT CASE WHEN $2 < 0 THEN dbo.tsql_error('Invalid length parameter passed to the left function.')
              ELSE left($1, $2) END
$$;
CREATE FUNCTION dbo.tsql_right(text, integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT CASE WHEN $2 < 0 THEN dbo.tsql_error('Invalid length parameter passed to the right function.')
              ELSE right($1, $2) END
$$;
CREATE FUNCTION dbo.tsql_left(numeric, integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT dbo.tsql_left($1::text, $2) $$;
CREATE FUNCTION dbo.tsql_right(numeric, integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT dbo.tsql_right($1::text, $2) $$;

-- CHARINDEX(find, search [, start]): 1-based position, 0 when absent.
CREATE FUNCTION dbo.charindex(text, text) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT CASE WHEN $1 = '' THEN 0 ELSE strpos($2, $1) END $$;
CREATE FUNCTION dbo.charindex(text, text, integer) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT CASE WHEN $1 = '' THEN 0
              ELSE coalesce(nullif(strpos(substr($2, greatest($3, 1)), $1), 0) + greatest($3, 1) - 1, 0) END
$$;

-- ROUND of a float, and ROUND(x, n, f) that truncates when f is not 0.
CREATE FUNCTION dbo.round(double precision, integer) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT round($1::numeric, $2)::double precision $$;
CREATE FUNCTION dbo.round(numeric, integer, integer) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT CASE WHEN $3 <> 0 THEN trunc($1, $2) ELSE round($1, $2) END $$;

-- GETDATE: the local date and time, to the millisecond.
CREATE FUNCTION dbo.getdate() RETURNS timestamp(3)
LANGUAGE sql STABLE AS $$ SELECT localtimestamp(3) $$;

-- Session identity, as the PostgreSQL engine passes it at connect (options -c zentrove.host_name,
-- -c zentrove.host_id).
CREATE FUNCTION dbo.host_name() RETURNS text
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('zentrove.host_name', true), '') $$;
CREATE FUNCTION dbo.host_id() RETURNS integer
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('zentrove.host_id', true), '')::integer $$;

-- CONVERT/CAST to the integer types truncate toward zero in T-SQL (PostgreSQL rounds); an
-- empty text is 0.
CREATE FUNCTION dbo.tsql_int(numeric) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc($1)::integer $$;
CREATE FUNCTION dbo.tsql_int(double precision) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc($1)::integer $$;
CREATE FUNCTION dbo.tsql_int(integer) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION dbo.tsql_int(bigint) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::integer $$;
CREATE FUNCTION dbo.tsql_int(text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN btrim($1) = '' THEN 0 ELSE btrim($1)::integer END $$;

CREATE FUNCTION dbo.tsql_bigint(numeric) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc($1)::bigint $$;
CREATE FUNCTION dbo.tsql_bigint(double precision) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc($1)::bigint $$;
CREATE FUNCTION dbo.tsql_bigint(bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION dbo.tsql_bigint(text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN btrim($1) = '' THEN 0 ELSE btrim($1)::bigint END $$;

-- A code (KalaCode, GorooheKalaCode, AnbarCode, ...) converted to a number: codes are texts of
-- digits, and a text that is not a whole number (blanks around it and a sign allowed, as the
-- conversions above allow them) stands for no number. The bridge puts it around every code
-- column that a query converts to a number, and the procedures read codes through it: one bad
-- code in master data is left out of a numeric comparison, and sorts first, instead of failing
-- the statement. A number passes unchanged.
CREATE FUNCTION dbo.tsql_code(text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $1 ~ '^ *([+-]?[0-9]+)? *$' THEN $1 END $$;
CREATE FUNCTION dbo.tsql_code(numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION dbo.tsql_code(integer) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION dbo.tsql_code(bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION dbo.tsql_code(smallint) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION dbo.tsql_code(double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;

CREATE FUNCTION dbo.tsql_smallint(numeric) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc($1)::smallint $$;
CREATE FUNCTION dbo.tsql_smallint(double precision) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc($1)::smallint $$;
CREATE FUNCTION dbo.tsql_smallint(text) RETURNS smallint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN btrim($1) = '' THEN 0 ELSE btrim($1)::smallint END $$;

-- tinyint: 0 to 255.
CREATE FUNCTION dbo.tsql_tinyint(numeric) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT CASE WHEN trunc($1) BETWEEN 0 AND 255 THEN trunc($1)::smallint
              ELSE dbo.tsql_error('Arithmetic overflow error for data type tinyint.')::smallint END
$$;
CREATE FUNCTION dbo.tsql_tinyint(text) RETURNS smallint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT dbo.tsql_tinyint(dbo.tsql_tonum($1)) $$;

-- bit: 1 for any number but 0; the texts 'true' and 'false' too.
CREATE FUNCTION dbo.tsql_bit(numeric) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT CASE WHEN $1 <> 0 THEN 1 ELSE 0 END::smallint $$;
CREATE FUNCTION dbo.tsql_bit(text) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT CASE lower(btrim($1)) WHEN 'true' THEN 1::smallint WHEN 'false' THEN 0::smallint
              ELSE dbo.tsql_bit(dbo.tsql_tonum($1)) END
$$;

-- A column of a UNION whose other branches are numbers: T-SQL converts the text to the number.
CREATE FUNCTION dbo.tsql_num(text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT dbo.tsql_tonum($1) $$;
CREATE FUNCTION dbo.tsql_num(numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION dbo.tsql_num(integer) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION dbo.tsql_num(smallint) RETURNS smallint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION dbo.tsql_num(bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE FUNCTION dbo.tsql_num(double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;

-- String "+": text + text concatenates (NULL + 'x' is NULL, as in T-SQL); text + number adds,
-- the text converted to the number.
CREATE FUNCTION dbo.tsql_concat(text, text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 || $2 $$;
CREATE OPERATOR dbo.+ (LEFTARG = text, RIGHTARG = text, FUNCTION = dbo.tsql_concat);

CREATE FUNCTION dbo.tsql_add(text, numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT dbo.tsql_tonum($1) + $2 $$;
CREATE FUNCTION dbo.tsql_add(numeric, text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 + dbo.tsql_tonum($2) $$;
CREATE OPERATOR dbo.+ (LEFTARG = text, RIGHTARG = numeric, FUNCTION = dbo.tsql_add, COMMUTATOR = OPERATOR(dbo.+));
CREATE OPERATOR dbo.+ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = dbo.tsql_add, COMMUTATOR = OPERATOR(dbo.+));

-- Text compared with a number: T-SQL converts the text to the number.
CREATE FUNCTION dbo.tsql_eq(text, numeric) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT dbo.tsql_tonum($1) = $2 $$;
CREATE FUNCTION dbo.tsql_ne(text, numeric) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT dbo.tsql_tonum($1) <> $2 $$;
CREATE FUNCTION dbo.tsql_lt(text, numeric) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT dbo.tsql_tonum($1) < $2 $$;
CREATE FUNCTION dbo.tsql_le(text, numeric) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT dbo.tsql_tonum($1) <= $2 $$;
CREATE FUNCTION dbo.tsql_gt(text, numeric) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT dbo.tsql_tonum($1) > $2 $$;
CREATE FUNCTION dbo.tsql_ge(text, numeric) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT dbo.tsql_tonum($1) >= $2 $$;
CREATE FUNCTION dbo.tsql_eq(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 = dbo.tsql_tonum($2) $$;
CREATE FUNCTION dbo.tsql_ne(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 <> dbo.tsql_tonum($2) $$;
CREATE FUNCTION dbo.tsql_lt(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 < dbo.tsql_tonum($2) $$;
CREATE FUNCTION dbo.tsql_le(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 <= dbo.tsql_tonum($2) $$;
CREATE FUNCTION dbo.tsql_gt(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 > dbo.tsql_tonum($2) $$;
CREATE FUNCTION dbo.tsql_ge(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 >= dbo.tsql_tonum($2) $$;

CREATE OPERATOR dbo.=  (LEFTARG = text, RIGHTARG = numeric, FUNCTION = dbo.tsql_eq, COMMUTATOR = OPERATOR(dbo.=),  NEGATOR = OPERATOR(dbo.<>));
CREATE OPERATOR dbo.<> (LEFTARG = text, RIGHTARG = numeric, FUNCTION = dbo.tsql_ne, COMMUTATOR = OPERATOR(dbo.<>), NEGATOR = OPERATOR(dbo.=));
CREATE OPERATOR dbo.<  (LEFTARG = text, RIGHTARG = numeric, FUNCTION = dbo.tsql_lt, COMMUTATOR = OPERATOR(dbo.>),  NEGATOR = OPERATOR(dbo.>=));
CREATE OPERATOR dbo.<= (LEFTARG = text, RIGHTARG = numeric, FUNCTION = dbo.tsql_le, COMMUTATOR = OPERATOR(dbo.>=), NEGATOR = OPERATOR(dbo.>));
CREATE OPERATOR dbo.>  (LEFTARG = text, RIGHTARG = numeric, FUNCTION = dbo.tsql_gt, COMMUTATOR = OPERATOR(dbo.<),  NEGATOR = OPERATOR(dbo.<=));
CREATE OPERATOR dbo.>= (LEFTARG = text, RIGHTARG = numeric, FUNCTION = dbo.tsql_ge, COMMUTATOR = OPERATOR(dbo.<=), NEGATOR = OPERATOR(dbo.<));
CREATE OPERATOR dbo.=  (LEFTARG = numeric, RIGHTARG = text, FUNCTION = dbo.tsql_eq, COMMUTATOR = OPERATOR(dbo.=),  NEGATOR = OPERATOR(dbo.<>));
CREATE OPERATOR dbo.<> (LEFTARG = numeric, RIGHTARG = text, FUNCTION = dbo.tsql_ne, COMMUTATOR = OPERATOR(dbo.<>), NEGATOR = OPERATOR(dbo.=));
CREATE OPERATOR dbo.<  (LEFTARG = numeric, RIGHTARG = text, FUNCTION = dbo.tsql_lt, COMMUTATOR = OPERATOR(dbo.>),  NEGATOR = OPERATOR(dbo.>=));
CREATE OPERATOR dbo.<= (LEFTARG = numeric, RIGHTARG = text, FUNCTION = dbo.tsql_le, COMMUTATOR = OPERATOR(dbo.>=), NEGATOR = OPERATOR(dbo.>));
CREATE OPERATOR dbo.>  (LEFTARG = numeric, RIGHTARG = text, FUNCTION = dbo.tsql_gt, COMMUTATOR = OPERATOR(dbo.<),  NEGATOR = OPERATOR(dbo.<=));
CREATE OPERATOR dbo.>= (LEFTARG = numeric, RIGHTARG = text, FUNCTION = dbo.tsql_ge, COMMUTATOR = OPERATOR(dbo.<=), NEGATOR = OPERATOR(dbo.<));
