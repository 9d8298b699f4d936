SELECT 'a' /* c /* nested */ still */ -- x
, [a]]b] FROM t
