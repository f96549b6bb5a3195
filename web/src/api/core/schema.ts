// The schema library as the engine client uses it: valibot, with its record schemas refusing a
// list. valibot's object, looseObject and record take any object, so a list passed for a record:
// `[]` for a schema whose fields are all optional (an empty chat tree, an empty settings document)
// and `[{…}]` for one whose fields are a list's own. Every schema of the client comes from here
// (ESLint refuses valibot itself in `src/` outside this file).
import * as v from 'valibot';

export * from 'valibot';

const aList = v.custom<never>(() => false, 'a record, not a list');

function refusingLists<S extends v.GenericSchema>(schema: S): S {
  const run = schema['~run'];
  const refusing: S = {
    ...schema,
    '~run'(this: S, dataset, config) {
      if (Array.isArray(dataset.value)) return aList['~run'](dataset, config) as ReturnType<S['~run']>;
      // `this`: the schema a method such as omit made of this one, with its own entries.
      return run.call(this, dataset, config) as ReturnType<S['~run']>;
    },
    get '~standard'() {
      return { ...schema['~standard'], validate: (value: unknown) => refusing['~run']({ value }, v.getGlobalConfig()) };
    },
  };
  return refusing;
}

export function object<const E extends v.ObjectEntries>(entries: E): v.ObjectSchema<E, undefined> {
  return refusingLists(v.object(entries));
}

export function looseObject<const E extends v.ObjectEntries>(entries: E): v.LooseObjectSchema<E, undefined> {
  return refusingLists(v.looseObject(entries));
}

export function record<
  const K extends v.BaseSchema<string, string | number | symbol, v.BaseIssue<unknown>>,
  const V extends v.BaseSchema<unknown, unknown, v.BaseIssue<unknown>>,
>(key: K, value: V): v.RecordSchema<K, V, undefined> {
  return refusingLists(v.record(key, value));
}
